#pragma once

// Writes bytes as a C++ array initialiser, for the sources generated at build time.
#include <cstddef>
#include <ostream>
#include <span>

namespace rescalo
{

inline void writeByteArrayInitialiser(std::ostream& out, std::span<const std::byte> bytes)
{
    static const char digits[] = "0123456789abcdef";
    out << "{\n";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto value = std::to_integer<unsigned>(bytes[i]);
        out << "0x" << digits[value >> 4] << digits[value & 15] << ',';
        if (i % 24 == 23)
            out << '\n';
    }
    out << "}";
}

} // namespace rescalo

/*
 * Inline helpers that write 16- and 32-bit values low byte first, either appended to or in place
 * in a byte vector, and read them back from a span.
 */
#pragma once

// Little-endian reading and writing of the Windows file formats that the assets use.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace rescalo
{

using Bytes = std::vector<std::byte>;

// Writes the low byte first, so 0x1234 becomes 0x34, 0x12.
inline void appendLe16(Bytes& out, std::uint16_t value)
{
    out.push_back(std::byte(value & 0xFF));
    out.push_back(std::byte(value >> 8));
}

// Built from two 16-bit halves, low half first, which gives four bytes in little-endian order.
inline void appendLe32(Bytes& out, std::uint32_t value)
{
    appendLe16(out, std::uint16_t(value & 0xFFFF));
    appendLe16(out, std::uint16_t(value >> 16));
}

inline void appendAscii(Bytes& out, std::string_view text)
{
    for (char c : text)
        out.push_back(std::byte(c));
}

// Overwrites bytes that already exist; the vector must already reach at least at + 2.
inline void putLe16(Bytes& out, std::size_t at, std::uint16_t value)
{
    out[at] = std::byte(value & 0xFF);
    out[at + 1] = std::byte(value >> 8);
}

inline void putLe32(Bytes& out, std::size_t at, std::uint32_t value)
{
    putLe16(out, at, std::uint16_t(value & 0xFFFF));
    putLe16(out, at + 2, std::uint16_t(value >> 16));
}

// Zero when the value would run past the end of the bytes.
inline std::uint16_t readLe16(std::span<const std::byte> in, std::size_t at)
{
    if (at + 2 > in.size())
        return 0;
    return std::uint16_t(std::to_integer<unsigned>(in[at]) | std::to_integer<unsigned>(in[at + 1])
                                                                 << 8);
}

// A real zero and a read past the end both come back as zero.
inline std::uint32_t readLe32(std::span<const std::byte> in, std::size_t at)
{
    if (at + 4 > in.size())
        return 0;
    return std::uint32_t(readLe16(in, at)) | std::uint32_t(readLe16(in, at + 2)) << 16;
}

} // namespace rescalo

#pragma once

// The committed asset files, compiled into the program by embedfiles at build time.
#include <cstddef>
#include <span>
#include <string_view>

namespace rescalo
{

// The bytes of the file at `name` (relative to assets/), or an empty span.
std::span<const std::byte> embeddedFile(std::string_view name);

} // namespace rescalo

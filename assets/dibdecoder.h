#pragma once

// Our own decoder of Windows device-independent bitmaps, so that no image plugin is needed.
#include <QImage>

#include <cstddef>
#include <span>

namespace rescalo
{

// A DIB without file header (BITMAPINFOHEADER, colour table, pixels): 24-bit images come back
// as Format_RGB888, palette images (1, 4 or 8 bits) as Format_RGB32. Null when malformed.
QImage decodeDib(std::span<const std::byte> dib);

// An icon image: a DIB of doubled height holding the colour rows, then the one-bit mask rows
// (1 = transparent). Comes back as Format_ARGB32 with the mask applied as alpha.
QImage decodeIconImage(std::span<const std::byte> image);

// A .bmp file: the file header, then a DIB.
QImage decodeBmpFile(std::span<const std::byte> file);

// The first image of a .ico file.
QImage decodeIcoFile(std::span<const std::byte> file);

} // namespace rescalo

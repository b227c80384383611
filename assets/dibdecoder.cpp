/*
 * Decodes uncompressed Windows device-independent bitmaps from a byte span into QImage. readLayout
 * checks the BITMAPINFOHEADER and works out where the colour table and the pixels start, and how
 * long a padded row is. decodeColourRows then walks the rows through rowStart, which turns
 * bottom-up storage into top-down image rows. It reads each pixel either straight from the bytes
 * (24 bits) or through paletteIndex and paletteColour. decodeIconImage runs the same steps on the
 * colour rows of a doubled-height icon, then clears the pixels whose mask bit is set.
 */
#include "assets/dibdecoder.h"

#include "assets/littleendian.h"

#include <cstdint>

namespace rescalo
{

namespace
{

// The size of BITMAPINFOHEADER. Longer headers pass the check, and their extra bytes are skipped
// because the colour table is taken to start at headerSize.
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t BiRgb = 0;

struct DibLayout {
    int width = 0;
    int height = 0; // of the colour image
    int bitCount = 0;
    std::size_t paletteOffset = 0;
    std::size_t pixelOffset = 0;
    std::size_t rowBytes = 0;
    bool bottomUp = true;
};

// Rows are padded to whole 32-bit words. For example, width 3 at 24 bits is 72 bits, (72 + 31) /
// 32 = 3 words, so the row is 12 bytes.
std::size_t paddedRowBytes(int width, int bitCount)
{
    return (std::size_t(width) * std::size_t(bitCount) + 31) / 32 * 4;
}

// Null layout (width 0) when the header is not one we can read or the pixels do not fit.
DibLayout readLayout(std::span<const std::byte> dib, int heightDivisor)
{
    DibLayout layout;
    const std::uint32_t headerSize = readLe32(dib, 0);
    // readLe32 gives zero past the end, so a span shorter than the header fails the size test.
    // Planes must be 1 and compression must be none.
    if (headerSize < InfoHeaderSize || readLe16(dib, 12) != 1 || readLe32(dib, 16) != BiRgb)
        return {};
    const auto width = std::int32_t(readLe32(dib, 4));
    auto height = std::int32_t(readLe32(dib, 8));
    const int bitCount = readLe16(dib, 14);
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24)
        return {};
    layout.bottomUp = height > 0;
    height = height < 0 ? -height : height;
    // Icons pass 2 because their stored height counts both the colour rows and the mask rows, so a
    // stored height of 64 becomes 32.
    height /= heightDivisor;
    if (width <= 0 || height <= 0 || width > 0x4000 || height > 0x4000)
        return {};
    std::uint32_t colours = readLe32(dib, 32);
    // A colour count of zero means the full table for the depth. At 4 bits that is 16 entries, so
    // the pixels start at 40 + 16 * 4 = 104.
    if (bitCount <= 8 && colours == 0)
        colours = 1u << bitCount;
    if (colours > 256)
        return {};
    layout.width = width;
    layout.height = height;
    layout.bitCount = bitCount;
    layout.paletteOffset = headerSize;
    layout.pixelOffset = headerSize + std::size_t(colours) * 4;
    layout.rowBytes = paddedRowBytes(width, bitCount);
    // Both sides are capped at 16384, so this product stays small. Passing this check keeps every
    // later per-pixel read inside the span.
    if (layout.pixelOffset + layout.rowBytes * std::size_t(height) > dib.size())
        return {};
    return layout;
}

std::size_t rowStart(const DibLayout& layout, std::size_t firstRow, int y)
{
    // Bottom-up storage keeps the last image row first: with height 32, image row y = 0 is stored
    // row 31.
    const int stored = layout.bottomUp ? layout.height - 1 - y : y;
    return firstRow + layout.rowBytes * std::size_t(stored);
}

unsigned byteAt(std::span<const std::byte> dib, std::size_t at)
{
    return std::to_integer<unsigned>(dib[at]);
}

unsigned paletteIndex(std::span<const std::byte> dib, std::size_t row, int x, int bitCount)
{
    const std::size_t bit = std::size_t(x) * std::size_t(bitCount);
    const unsigned byte = byteAt(dib, row + bit / 8);
    // Pixels fill each byte from its high bits. At 4 bits, x = 2 is bit 8, which is byte 1 with
    // shift 4 (the high nibble), and x = 3 gets shift 0.
    const unsigned shift = 8 - unsigned(bit % 8) - unsigned(bitCount);
    return (byte >> shift) & ((1u << bitCount) - 1);
}

QRgb paletteColour(std::span<const std::byte> dib, const DibLayout& layout, unsigned index)
{
    const std::size_t at = layout.paletteOffset + std::size_t(index) * 4;
    // An index beyond the declared table comes out black instead of reading into the pixel bytes.
    if (at + 4 > layout.pixelOffset)
        return qRgb(0, 0, 0);
    // Colour table entries are stored as blue, green, red, reserved.
    return qRgb(int(byteAt(dib, at + 2)), int(byteAt(dib, at + 1)), int(byteAt(dib, at)));
}

QImage decodeColourRows(std::span<const std::byte> dib, const DibLayout& layout)
{
    if (layout.bitCount == 24) {
        QImage image(layout.width, layout.height, QImage::Format_RGB888);
        for (int y = 0; y < layout.height; ++y) {
            const std::size_t row = rowStart(layout, layout.pixelOffset, y);
            uchar* line = image.scanLine(y);
            for (int x = 0; x < layout.width; ++x) {
                const std::size_t at = row + std::size_t(x) * 3;
                // The stored order is blue, green, red, while RGB888 wants red first, so the bytes
                // are swapped.
                line[x * 3] = uchar(byteAt(dib, at + 2));
                line[x * 3 + 1] = uchar(byteAt(dib, at + 1));
                line[x * 3 + 2] = uchar(byteAt(dib, at));
            }
        }
        return image;
    }
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    for (int y = 0; y < layout.height; ++y) {
        const std::size_t row = rowStart(layout, layout.pixelOffset, y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < layout.width; ++x)
            line[x] = paletteColour(dib, layout, paletteIndex(dib, row, x, layout.bitCount));
    }
    return image;
}

} // namespace

QImage decodeDib(std::span<const std::byte> dib)
{
    const DibLayout layout = readLayout(dib, 1);
    if (layout.width == 0)
        return {};
    return decodeColourRows(dib, layout);
}

QImage decodeIconImage(std::span<const std::byte> image)
{
    const DibLayout layout = readLayout(image, 2);
    if (layout.width == 0)
        return {};
    // The mask rows follow the colour rows and have their own one-bit padding: 32 pixels wide
    // takes 4 bytes a row.
    const std::size_t maskOffset =
        layout.pixelOffset + layout.rowBytes * std::size_t(layout.height);
    const std::size_t maskRowBytes = paddedRowBytes(layout.width, 1);
    if (maskOffset + maskRowBytes * std::size_t(layout.height) > image.size())
        return {};
    // Converting to ARGB32 leaves every pixel opaque, so only the mask bits make pixels
    // transparent.
    QImage picture = decodeColourRows(image, layout).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < layout.height; ++y) {
        // rowStart reads only height, rowBytes and bottomUp, so this partial layout flips the mask
        // rows the same way as the colour rows.
        const std::size_t maskRow = rowStart(
            {.height = layout.height, .rowBytes = maskRowBytes, .bottomUp = layout.bottomUp},
            maskOffset, y);
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < layout.width; ++x)
            if (paletteIndex(image, maskRow, x, 1) == 1)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return picture;
}

QImage decodeBmpFile(std::span<const std::byte> file)
{
    constexpr std::size_t fileHeaderSize = 14;
    if (file.size() < fileHeaderSize || readLe16(file, 0) != 0x4D42) // "BM"
        return {};
    // Our files keep the pixels right after the colour table, where decodeDib looks for them.
    return decodeDib(file.subspan(fileHeaderSize));
}

QImage decodeIcoFile(std::span<const std::byte> file)
{
    constexpr std::size_t directorySize = 6;
    constexpr std::size_t entrySize = 16;
    // The directory type must be 1 and the image count nonzero. Only the first 16-byte entry is
    // read, with the image size at offset 8 and the image offset at 12.
    if (file.size() < directorySize + entrySize || readLe16(file, 2) != 1 || readLe16(file, 4) == 0)
        return {};
    const std::uint32_t size = readLe32(file, directorySize + 8);
    const std::uint32_t offset = readLe32(file, directorySize + 12);
    // The whole image range must lie inside the file before it is cut out.
    if (std::size_t(offset) + size > file.size())
        return {};
    return decodeIconImage(file.subspan(offset, size));
}

} // namespace rescalo

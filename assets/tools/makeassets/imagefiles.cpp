/*
 * Turns QImages into the byte images of Windows bitmap and icon files. dibBytes converts any
 * picture to 32-bit RGB and writes a 40-byte info header, then bottom-up 24-bit rows padded to
 * four bytes. bmpFileBytes puts a 14-byte file header in front of that DIB. icoFileBytes builds a
 * one-entry icon directory and a 4-bit DIB whose pixels are snapped to the 16-colour palette,
 * followed by a one-bit transparency mask. appendInfoHeader and padRow serve both paths.
 */
#include "imagefiles.h"

#include <array>
#include <stdexcept>

namespace rescalo
{

namespace
{

constexpr std::uint32_t pixelsPerMetre = 2834; // 72 dots per inch

constexpr std::array<QRgb, 16> windowsPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Writes the 40-byte BITMAPINFOHEADER: its own size first, one plane, no compression. The image
// size given here must match the rows the caller appends after it.
void appendInfoHeader(Bytes& out, int width, int height, int bitCount, std::uint32_t imageSize,
                      std::uint32_t resolution)
{
    appendLe32(out, 40);
    appendLe32(out, std::uint32_t(width));
    appendLe32(out, std::uint32_t(height));
    appendLe16(out, 1);
    appendLe16(out, std::uint16_t(bitCount));
    appendLe32(out, 0); // BI_RGB
    appendLe32(out, imageSize);
    appendLe32(out, resolution);
    appendLe32(out, resolution);
    appendLe32(out, 0); // colours used: all of the depth
    appendLe32(out, 0); // colours important
}

// Pads relative to rowStart rather than to the buffer start, so the header before the rows has no
// effect on the padding; a 67-pixel row of 201 bytes gets 3 zero bytes.
void padRow(Bytes& out, std::size_t rowStart)
{
    while ((out.size() - rowStart) % 4 != 0)
        out.push_back(std::byte{0});
}

// Picks the entry with the least weighted squared distance, green counting most and blue least;
// ties keep the lower index. For (200, 200, 200) the distance to C0C0C0 is 9 x 64 = 576, far below
// any other entry, so index 7 wins.
int nearestPaletteIndex(QRgb colour)
{
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 16; ++i) {
        const QRgb entry = windowsPalette[std::size_t(i)];
        const int dr = qRed(colour) - qRed(entry);
        const int dg = qGreen(colour) - qGreen(entry);
        const int db = qBlue(colour) - qBlue(entry);
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

Bytes dibBytes(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    // Three bytes per pixel rounded up to a multiple of four: width 67 gives 201, rounded to 204.
    const std::uint32_t rowBytes = (std::uint32_t(image.width()) * 3 + 3) / 4 * 4;
    Bytes out;
    appendInfoHeader(out, image.width(), image.height(), 24,
                     rowBytes * std::uint32_t(image.height()), pixelsPerMetre);
    // DIB rows run bottom-up, so the last scanline is written first, each pixel in blue, green,
    // red order.
    for (int y = image.height() - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            out.push_back(std::byte(qBlue(line[x])));
            out.push_back(std::byte(qGreen(line[x])));
            out.push_back(std::byte(qRed(line[x])));
        }
        padRow(out, rowStart);
    }
    return out;
}

Bytes bmpFileBytes(const QImage& image)
{
    const Bytes dib = dibBytes(image);
    constexpr std::uint32_t fileHeaderSize = 14;
    Bytes out;
    appendAscii(out, "BM");
    appendLe32(out, fileHeaderSize + std::uint32_t(dib.size()));
    appendLe32(out, 0);
    // Pixel data starts right after the file and info headers, since a 24-bit image carries no
    // palette.
    appendLe32(out, fileHeaderSize + 40);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

Bytes icoFileBytes(const QImage& picture)
{
    if (picture.size() != QSize(32, 32))
        throw std::logic_error("icons are 32 x 32");
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // 744 bytes: info header, 16 four-byte palette entries, 32 rows of 16 pixel bytes and 32 rows
    // of 4 mask bytes; neither row size needs padding.
    constexpr std::uint32_t imageSize = 40 + 16 * 4 + 32 * 16 + 32 * 4;
    Bytes out;
    appendLe16(out, 0);
    appendLe16(out, 1); // icon
    appendLe16(out, 1); // one image
    // Directory entry: width, height, 16 colours, reserved.
    for (unsigned b : {32u, 32u, 16u, 0u})
        out.push_back(std::byte(b));
    appendLe16(out, 1); // planes
    appendLe16(out, 4); // bits
    appendLe32(out, imageSize);
    // 18 bytes are written at this point; adding this 4-byte field gives 22, the offset where the
    // image begins.
    appendLe32(out, std::uint32_t(out.size() + 4));

    // The height is doubled to 64 because the icon format counts the colour rows and the mask rows
    // together.
    appendInfoHeader(out, 32, 64, 4, 32 * 16 + 32 * 4, 0);
    for (QRgb entry : windowsPalette) {
        out.push_back(std::byte(qBlue(entry)));
        out.push_back(std::byte(qGreen(entry)));
        out.push_back(std::byte(qRed(entry)));
        out.push_back(std::byte{0});
    }
    // Pixels with alpha below 128 become palette index 0 in the colour rows and a set bit in the
    // mask.
    const auto transparent = [&image](int x, int y) { return qAlpha(image.pixel(x, y)) < 128; };
    for (int y = 31; y >= 0; --y)
        for (int x = 0; x < 32; x += 2) {
            const auto index = [&](int px) {
                return transparent(px, y) ? 0 : nearestPaletteIndex(image.pixel(px, y));
            };
            // Two pixels per byte, the left one in the high nibble.
            out.push_back(std::byte(index(x) << 4 | index(x + 1)));
        }
    for (int y = 31; y >= 0; --y)
        for (int x = 0; x < 32; x += 8) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                bits = bits << 1 | (transparent(x + bit, y) ? 1u : 0u);
            out.push_back(std::byte(bits));
        }
    return out;
}

} // namespace rescalo

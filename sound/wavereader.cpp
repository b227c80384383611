#include "sound/wavereader.h"

#include <algorithm>
#include <string_view>

namespace rescalo
{

namespace
{

constexpr std::size_t riffHeaderSize = 12;
constexpr std::size_t chunkHeaderSize = 8;
constexpr std::size_t pcmFormatSize = 16;
constexpr std::uint16_t pcmFormatTag = 1;

std::uint16_t readLe16(std::span<const std::byte> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes[at]) |
                                      std::to_integer<unsigned>(bytes[at + 1]) << 8);
}

std::uint32_t readLe32(std::span<const std::byte> bytes, std::size_t at)
{
    return std::uint32_t{readLe16(bytes, at)} | std::uint32_t{readLe16(bytes, at + 2)} << 16;
}

bool hasTag(std::span<const std::byte> bytes, std::size_t at, std::string_view tag)
{
    return std::ranges::equal(bytes.subspan(at, tag.size()), tag, {},
                              [](std::byte b) { return std::to_integer<char>(b); });
}

struct Chunks {
    std::optional<std::span<const std::byte>> format;
    std::optional<std::span<const std::byte>> samples;
};

// The first "fmt " and "data" chunks that lie whole inside riff. A chunk that runs past its
// end ends the search: the image is truncated there.
Chunks findChunks(std::span<const std::byte> riff)
{
    Chunks found;
    std::size_t at = riffHeaderSize;
    while (at + chunkHeaderSize <= riff.size() && !(found.format && found.samples)) {
        const std::uint32_t size = readLe32(riff, at + 4);
        const std::size_t body = at + chunkHeaderSize;
        if (size > riff.size() - body)
            break;
        const auto content = riff.subspan(body, size);
        if (!found.format && hasTag(riff, at, "fmt "))
            found.format = content;
        else if (!found.samples && hasTag(riff, at, "data"))
            found.samples = content;
        // Chunks start on even offsets: an odd-sized one is followed by a pad byte.
        at = body + size + (size & 1U);
    }
    return found;
}

} // namespace

std::optional<PcmWave> readPcmWave(std::span<const std::byte> image)
{
    if (image.size() < riffHeaderSize || !hasTag(image, 0, "RIFF") || !hasTag(image, 8, "WAVE"))
        return std::nullopt;
    // The header's length ends the image; whatever follows it in memory is not part of it.
    const std::uint64_t riffLength = std::uint64_t{readLe32(image, 4)} + 8;
    const auto riff = image.first(static_cast<std::size_t>(
        std::min<std::uint64_t>(riffLength, static_cast<std::uint64_t>(image.size()))));

    const Chunks chunks = findChunks(riff);
    if (!chunks.format || !chunks.samples || chunks.format->size() < pcmFormatSize)
        return std::nullopt;
    const auto format = *chunks.format;
    PcmWave wave;
    wave.channels = readLe16(format, 2);
    wave.sampleRate = readLe32(format, 4);
    wave.bitsPerSample = readLe16(format, 14);
    if (readLe16(format, 0) != pcmFormatTag || wave.channels < 1 || wave.channels > 2 ||
        (wave.bitsPerSample != 8 && wave.bitsPerSample != 16) || wave.sampleRate == 0)
        return std::nullopt;

    const std::size_t frameSize = std::size_t{wave.channels} * wave.bitsPerSample / 8;
    wave.samples = chunks.samples->first(chunks.samples->size() / frameSize * frameSize);
    if (wave.samples.empty())
        return std::nullopt;
    return wave;
}

} // namespace rescalo

#pragma once

// Finds the samples inside a RIFF WAVE image held in memory. It reads only inside the span
// it is given and inside the length the RIFF header gives, so it takes any bytes at all.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace rescalo
{

// What playing an image needs: its format and its samples, a view into the image.
struct PcmWave {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bitsPerSample = 0;
    std::span<const std::byte> samples;
};

// The format and samples (whole frames only) of an image of 8- or 16-bit PCM in one or two
// channels; nullopt when the image is malformed, truncated, empty or of another kind.
std::optional<PcmWave> readPcmWave(std::span<const std::byte> image);

} // namespace rescalo

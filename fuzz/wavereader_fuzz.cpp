// Feeds arbitrary bytes to the RIFF WAVE reader. libFuzzer hands over a heap buffer of exactly
// the input's size, so AddressSanitizer stops any read past it; the checks below stop a result
// that points outside the image or breaks what the reader promises about it.
#include "sound/wavereader.h"

#include <cstdlib>
#include <numeric>

namespace
{

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span image(reinterpret_cast<const std::byte*>(data), size);
    const auto wave = rescalo::readPcmWave(image);
    if (!wave)
        return 0;

    require(wave->channels == 1 || wave->channels == 2);
    require(wave->bitsPerSample == 8 || wave->bitsPerSample == 16);
    require(wave->sampleRate != 0);
    require(!wave->samples.empty());
    require(wave->samples.size() % (wave->channels * wave->bitsPerSample / 8U) == 0);
    require(wave->samples.data() >= image.data() &&
            wave->samples.data() + wave->samples.size() <= image.data() + image.size());

    // Touches every sample byte, as the player would, so a span past the buffer is caught
    // even when its bounds look plausible.
    volatile unsigned sum = std::accumulate(
        wave->samples.begin(), wave->samples.end(), 0U,
        [](unsigned total, std::byte b) { return total + std::to_integer<unsigned>(b); });
    (void)sum;
    return 0;
}

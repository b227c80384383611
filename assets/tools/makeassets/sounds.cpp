/*
 * Builds two mono 16-bit PCM WAV files byte by byte from synthesised samples. Samples are doubles
 * between -1 and 1, and dataChunk scales them by a level into signed 16-bit values. chunk gives
 * each piece its four-letter id, its length and an even size; the list, text, format, cue, region
 * and label chunks are all built on it. riff wraps them after WAVE and throws if the total differs
 * from the expected byte count.
 */
#include "sounds.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace rescalo
{

namespace
{

using Samples = std::vector<double>; // -1.0 .. 1.0

constexpr double twoPi = 2.0 * std::numbers::pi;

// The length field counts the body without the pad byte, which is added only to odd bodies. A
// 19-byte text body is stored with size 19 and takes 28 bytes in all.
Bytes chunk(std::string_view id, const Bytes& body)
{
    Bytes out;
    appendAscii(out, id);
    appendLe32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0)
        out.push_back(std::byte{0});
    return out;
}

Bytes list(std::string_view type, const std::vector<Bytes>& children)
{
    Bytes body;
    appendAscii(body, type);
    for (const Bytes& child : children)
        body.insert(body.end(), child.begin(), child.end());
    return chunk("LIST", body);
}

Bytes text(std::string_view id, std::string_view value)
{
    Bytes body;
    // Strings end in NUL: "Rescalo" gives 8 bytes and needs no padding.
    appendAscii(body, value);
    body.push_back(std::byte{0});
    return chunk(id, body);
}

Bytes formatChunk(std::uint32_t rate)
{
    Bytes body;
    appendLe16(body, 1); // PCM
    appendLe16(body, 1); // mono
    appendLe32(body, rate);
    // Byte rate and block alignment for one channel of two-byte samples.
    appendLe32(body, rate * 2);
    appendLe16(body, 2);
    appendLe16(body, 16);
    return chunk("fmt ", body);
}

Bytes dataChunk(const Samples& samples, double level)
{
    Bytes body;
    for (double sample : samples)
        appendLe16(body, std::uint16_t(std::int16_t(std::lround(sample * level * 32767.0))));
    return chunk("data", body);
}

Bytes riff(const std::vector<Bytes>& chunks, std::size_t expectedSize)
{
    Bytes body;
    appendAscii(body, "WAVE");
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes out = chunk("RIFF", body);
    // For the click, the body adds up as WAVE 4, fmt 24, data 20134, INFO list 86, cue 36 and adtl
    // list 58, which is 20342 bytes, or 20350 with the RIFF header.
    if (out.size() != expectedSize)
        throw std::logic_error("sound image of " + std::to_string(out.size()) + " bytes, not " +
                               std::to_string(expectedSize));
    return out;
}

// One cue point at the first sample, named 1, for the region and label below.
Bytes cueChunk()
{
    Bytes body;
    appendLe32(body, 1); // points
    appendLe32(body, 1); // name
    appendLe32(body, 0); // position
    appendAscii(body, "data");
    appendLe32(body, 0); // chunk start
    appendLe32(body, 0); // block start
    appendLe32(body, 0); // sample offset
    return chunk("cue ", body);
}

Bytes regionChunk(std::uint32_t sampleCount)
{
    Bytes body;
    appendLe32(body, 1); // cue point name
    // The region spans every sample of the data chunk.
    appendLe32(body, sampleCount);
    appendAscii(body, "rgn ");
    appendLe16(body, 0); // country
    appendLe16(body, 0); // language
    appendLe16(body, 0); // dialect
    appendLe16(body, 0); // code page
    return chunk("ltxt", body);
}

Bytes labelChunk(std::string_view label)
{
    Bytes body;
    appendLe32(body, 1); // cue point name
    appendAscii(body, label);
    body.push_back(std::byte{0});
    return chunk("labl", body);
}

double sine(double frequency, double seconds)
{
    // The phase comes from absolute time, which keeps each fixed tone continuous from sample to
    // sample.
    return std::sin(twoPi * frequency * seconds);
}

} // namespace

Bytes clickSound()
{
    constexpr std::uint32_t rate = 44100;
    // 10063 samples at 44100 Hz is about 0.23 s. The two tones' weights add up to 1, so the peak
    // before the 0.22 level is at most 1.
    constexpr std::uint32_t count = 10063;
    Samples samples(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        samples[i] = 0.72 * sine(4250.0, t) + 0.28 * sine(1400.0, t);
    }
    Bytes out = riff({formatChunk(rate), dataChunk(samples, 0.22),
                      list("INFO", {text("INAM", "Rescalo command click"),
                                    text("ISFT", "Rescalo makeassets"), text("ICOP", "Rescalo")}),
                      cueChunk(), list("adtl", {regionChunk(count), labelChunk("Beep")})},
                     20350);
    // The resource keeps two zero bytes after the RIFF image.
    out.push_back(std::byte{0});
    out.push_back(std::byte{0});
    return out;
}

Bytes dropSound()
{
    constexpr std::uint32_t rate = 22050;
    constexpr std::uint32_t count = 70528;
    // 2205 samples. Blocks with an even i / pulse sound and odd ones are silent, so the signal
    // starts with sound.
    constexpr std::uint32_t pulse = rate / 10; // 0.1 s on, 0.1 s off
    Samples samples(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        const bool on = (i / pulse) % 2 == 0;
        // A slightly square tone sounds electronic; its fundamental stays the strongest.
        samples[i] = on ? 0.62 * sine(260.0, t) + 0.12 * sine(780.0, t) : 0.0;
    }
    // Chirps at irregular moments: a fixed linear congruential sequence keeps them repeatable.
    std::uint32_t state = 20260517;
    const auto next = [&state] {
        // The arithmetic wraps modulo 2^32, and dropping the low 8 bits keeps only the
        // better-mixed upper bits.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    // 771 samples, 35 ms at 22050 Hz, with the remainder dropped.
    const std::uint32_t chirpLength = rate * 35 / 1000;
    // The first chirp starts at sample 3150, and later starts follow 3675 to 14699 samples apart.
    // The bound keeps each chirp's last sample inside the buffer.
    for (std::uint32_t start = rate / 7; start + chirpLength < count;
         start += rate / 6 + next() % (rate / 2)) {
        const double from = 2050.0 + double(next() % 100);
        const double to = from + 250.0;
        double phase = 0.0;
        for (std::uint32_t k = 0; k < chirpLength; ++k) {
            const double progress = double(k) / chirpLength;
            // The phase accumulates the instantaneous frequency, so the sweep from `from` to `to`,
            // 250 Hz higher, has no jumps. The half-sine envelope starts and ends at zero.
            phase += twoPi * (from + (to - from) * progress) / rate;
            const double envelope = std::sin(std::numbers::pi * progress);
            samples[start + k] += 0.26 * envelope * std::sin(phase);
        }
    }
    // The body adds up as WAVE 4, fmt 24, data 141064 and INFO list 120, which is 141212 bytes;
    // the 8-byte RIFF header makes 141220.
    return riff(
        {formatChunk(rate), dataChunk(samples, 0.55),
         list("INFO", {text("INAM", "Rescalo drop signal"), text("ISFT", "Rescalo makeassets"),
                       text("ICOP", "Rescalo"), text("ICMT", "pulsing low tone and chirps")})},
        141220);
}

} // namespace rescalo

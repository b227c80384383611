#pragma once

// Play-from-memory: plays a whole RIFF WAVE image held by the caller. The audio backend is
// linked in from its own source file, so tests can link a recording stand-in instead.
#include <cstddef>
#include <cstdint>
#include <span>

namespace rescalo
{

inline constexpr std::uint32_t SND_SYNC = 0x0000;
inline constexpr std::uint32_t SND_ASYNC = 0x0001;
inline constexpr std::uint32_t SND_NODEFAULT = 0x0002;
inline constexpr std::uint32_t SND_MEMORY = 0x0004;

// With an image and SND_ASYNC | SND_NODEFAULT | SND_MEMORY: cuts off what plays, starts the
// image from its beginning and returns at once; true when it was taken to be played. Anything
// it cannot play is silent. With an empty span and SND_SYNC: stops what plays and returns
// once the previous image is no longer read. The image must outlive the play or the next
// stop (the Qt backend copies it, and never keeps its caller waiting on the sound server).
bool playSound(std::span<const std::byte> image, std::uint32_t flags);

} // namespace rescalo

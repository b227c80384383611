#include "sound/soundplay.h"

#include "sound/waveplayer.h"

namespace rescalo
{

bool playSound(std::span<const std::byte> image, std::uint32_t flags)
{
    // Built on first use, so destroyed (and stopped) before the module variables of the
    // callers, which exist from before main: no sound can outlive the bytes it reads.
    static WavePlayer player;
    constexpr std::uint32_t asyncFromMemory = SND_ASYNC | SND_MEMORY;
    if (image.empty() || (flags & asyncFromMemory) != asyncFromMemory) {
        player.stop();
        return false;
    }
    return player.play(image);
}

} // namespace rescalo

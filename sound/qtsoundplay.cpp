#include "sound/soundplay.h"

#include "sound/waveplayer.h"

namespace rescalo
{

bool playSound(std::span<const std::byte> image, std::uint32_t flags)
{
    // One player for the program, so a new sound always cuts off the old one.
    static WavePlayer player;
    constexpr std::uint32_t asyncFromMemory = SND_ASYNC | SND_MEMORY;
    if (image.empty() || (flags & asyncFromMemory) != asyncFromMemory) {
        player.stop();
        return false;
    }
    return player.play(image);
}

} // namespace rescalo

#include "sound/soundmodule.h"

#include "assets/resources.h"
#include "sound/soundplay.h"

#include <QCoreApplication>

#include <span>

namespace rescalo::SoundModule
{

std::int16_t soundId = 0;
QByteArray soundData;

void PlayResourceSound(std::int16_t& id)
{
    const auto requested = static_cast<std::uint16_t>(id);
    StopSound();
    const auto resource = findResource(requested, SoundResourceType);
    soundData = QByteArray(reinterpret_cast<const char*>(resource.data()),
                           static_cast<qsizetype>(resource.size()));
    playSound(
        std::as_bytes(std::span(soundData.constData(), static_cast<std::size_t>(soundData.size()))),
        SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
    // The events already waiting (a click, a tick, pointer moves) run now, inside the request.
    // Posted events go first: when this request itself comes from a posted event, the event
    // loop would pass over the ones posted with it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The player plays from a copy of soundData of its own, so soundData is no longer read once
// this returns, also when the player thread, held by a sound server that does not answer,
// has not yet confirmed the stop.
void StopSound()
{
    playSound({}, SND_SYNC);
}

} // namespace rescalo::SoundModule

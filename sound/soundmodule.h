#pragma once

// The program's sound player: loads an embedded WAVE image by id into soundData and plays
// it from memory without waiting, then lets the waiting window events run once.
#include <QByteArray>

#include <cstdint>

namespace rescalo::SoundModule
{

// Id of the sound last requested (10 click, 11 drop); 0 until the first request.
extern std::int16_t soundId;
// Bytes of the sound last loaded, exactly as the resource holds them.
extern QByteArray soundData;

// Reads the id once, stops what plays, loads that sound into soundData, starts it and runs
// the event pump once. Nothing is written through the reference.
void PlayResourceSound(std::int16_t& id);
// Stops what plays; returns once soundData is no longer read.
void StopSound();

} // namespace rescalo::SoundModule

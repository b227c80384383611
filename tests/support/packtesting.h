#pragma once

// What the window tests share: a recording stand-in for the audio backend, a shown window,
// and the pointer gestures a player makes on it. The game folder comes with it.
#include "tests/support/gamefolder.h"
#include "window/rescalo.h"

#include <QByteArray>
#include <QPoint>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rescalo::testing
{

// Every call the sound player made to the audio backend, in order.
struct SoundRequest {
    QByteArray image;
    std::uint32_t flags;
};
extern std::vector<SoundRequest> soundRequests;
// Called for each request right after it is recorded, as the sound would start.
extern std::function<void(const SoundRequest&)> onSoundRequest;

// The ids of the sounds started, in order (stops left out); -1 for bytes that are no sound
// of the program, unchanged.
std::vector<int> soundsPlayed();
void forgetSounds();

// A window of pack n, shown and exposed, its animation timer stopped so that nothing but
// the test moves frameIndex.
std::unique_ptr<Rescalo> showWindow(int packNumber);

// Moves onto Pack1, presses, moves to `to` in two steps and releases there (window
// coordinates).
void dragPack(Rescalo& w, QPoint to);
// Where to release the pack for a drop on Pack2.
QPoint pack2Centre(Rescalo& w);
// A click on ACTIVAR, as the player makes it.
void clickUsar(Rescalo& w);
// A click on ACTIVAR left waiting in the event queue.
void postUsarClick(Rescalo& w);

} // namespace rescalo::testing

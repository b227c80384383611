#pragma once

// Plays one WAVE image at a time on the default audio output through Qt Multimedia. The
// output is driven from a thread of its own, so that a sound server that keeps its callers
// waiting never keeps the caller of play or stop.
#include <chrono>
#include <cstddef>
#include <span>

class QThread;

namespace rescalo
{

class PlaybackWorker;

class WavePlayer
{
  public:
    // How long stop waits for the player thread to confirm: a quick server stops the sound
    // within a millisecond, and one that hangs must not hang the caller.
    static constexpr std::chrono::milliseconds stopBound{30};

    WavePlayer();
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Cuts off what plays and starts the image from its beginning; returns at once, without a
    // word with the server. The samples are copied: the image may go as soon as this returns.
    // False when the image is not one it plays (silence then); a sound that the output then
    // fails to play is silent too.
    bool play(std::span<const std::byte> image);
    // Stops what plays, waiting for that at most stopBound.
    void stop();

  private:
    void startThread();
    // At the end of the application, while Qt Multimedia still exists: the player thread
    // drops its sink and ends, unless the server holds it.
    static void shutDown();

    // Created on the first play; never destroyed while the server may hold the thread, since
    // destroying a running QThread aborts the program.
    QThread* thread = nullptr;
    PlaybackWorker* worker = nullptr;
    // Nothing was asked to play since the last stop.
    bool silent = true;
};

} // namespace rescalo

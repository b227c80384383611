#pragma once

// Plays one WAVE image at a time, straight from the caller's memory, on the default audio
// output through Qt Multimedia.
#include <cstddef>
#include <memory>
#include <span>

class QAudioSink;

namespace rescalo
{

class WavePlayer
{
  public:
    WavePlayer();
    ~WavePlayer();
    WavePlayer(const WavePlayer&) = delete;
    WavePlayer& operator=(const WavePlayer&) = delete;

    // Cuts off what plays and starts the image from its beginning; returns at once. False,
    // and silent, when there is no audio output or the image is not one it plays. The image
    // is read, without a copy, until the next play or stop.
    bool play(std::span<const std::byte> image);
    // Stops what plays; on return the image is no longer read.
    void stop();

  private:
    // Owns the buffer over the image that it reads from.
    std::unique_ptr<QAudioSink> sink;
};

} // namespace rescalo

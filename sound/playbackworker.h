#pragma once

// The side of the player that talks to the sound server. It lives on a thread of its own,
// since the server can keep whoever calls it waiting for half a minute at a time. Requests
// come from any thread; only the latest one counts, so a player that was kept waiting never
// plays a backlog of old sounds.
#include <QAudioFormat>
#include <QByteArray>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class QAudioSink;

namespace rescalo
{

class PlaybackWorker : public QObject
{
    Q_OBJECT

  public:
    // Samples in format, played from their beginning; no samples is silence. The samples
    // are the worker's own, shared with nobody who writes them.
    struct Sound {
        QAudioFormat format;
        QByteArray samples;
    };

    PlaybackWorker();
    ~PlaybackWorker() override;

    // Any thread: sound replaces whatever the worker plays or is yet to play, and the worker
    // is woken. Returns the request's ticket.
    std::uint64_t request(Sound sound);
    // Any thread: waits until the request with ticket, or a later one, has been carried out,
    // but never past bound after the worker took up the work it is busy with (at once when
    // it has been busy that long already). True when it was carried out.
    bool waitFor(std::uint64_t ticket, std::chrono::milliseconds bound);

    // Worker's thread: stops and drops the sink, so that nothing of the worker talks to the
    // server any more.
    void stop();

  private:
    using Clock = std::chrono::steady_clock;

    void carryOutRequests();
    void play(const Sound& sound);

    std::mutex mutex;
    std::condition_variable carriedOut;
    // Guarded by mutex.
    Sound latest;
    std::uint64_t latestTicket = 0;
    std::uint64_t carriedOutTicket = 0;
    bool wakePosted = false;
    std::optional<Clock::time_point> busySince;

    // The worker's thread alone.
    bool carrying = false;
    std::unique_ptr<QAudioSink> sink;
};

} // namespace rescalo

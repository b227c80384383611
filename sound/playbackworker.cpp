#include "sound/playbackworker.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace rescalo
{

namespace
{

std::atomic<QtMessageHandler> handlerBeforeMute = nullptr;

void dropAudioServiceWarnings(QtMsgType type, const QMessageLogContext& context,
                              const QString& message)
{
    // Some come through QDebug, which puts the text in quotes.
    const QLatin1String service("PulseAudioService:");
    if (message.startsWith(service) ||
        message.sliced(std::min<qsizetype>(1, message.size())).startsWith(service))
        return;
    if (const QtMessageHandler next = handlerBeforeMute.load())
        next(type, context, message);
}

// Qt's audio backend warns on stderr when it finds no sound server, and again each time it
// tries to reconnect, from whichever thread it runs on. A program without sound must stay
// silent. The handler is process-wide, so it is put in once and for good rather than around
// each call, which would race with any other thread that logs or installs one.
void muteAudioServiceWarnings()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        handlerBeforeMute.store(qInstallMessageHandler(dropAudioServiceWarnings));
    });
}

} // namespace

PlaybackWorker::PlaybackWorker()
{
    muteAudioServiceWarnings();
}

PlaybackWorker::~PlaybackWorker() = default;

std::uint64_t PlaybackWorker::request(Sound sound)
{
    bool wake = false;
    std::uint64_t ticket = 0;
    {
        const std::lock_guard lock(mutex);
        latest = std::move(sound);
        ticket = ++latestTicket;
        wake = !wakePosted;
        wakePosted = true;
    }
    if (wake)
        QMetaObject::invokeMethod(this, &PlaybackWorker::carryOutRequests, Qt::QueuedConnection);
    return ticket;
}

bool PlaybackWorker::waitFor(std::uint64_t ticket, std::chrono::milliseconds bound)
{
    std::unique_lock lock(mutex);
    // A worker that has been busy past the bound is taken to be stuck on the server: the
    // caller is not kept again for each request while it stays stuck.
    const Clock::time_point deadline = busySince.value_or(Clock::now()) + bound;
    return carriedOut.wait_until(lock, deadline, [&] { return carriedOutTicket >= ticket; });
}

void PlaybackWorker::carryOutRequests()
{
    std::unique_lock lock(mutex);
    wakePosted = false;
    // Destroying a sink runs this thread's event loop, which may bring the next wake-up here
    // while a request is carried out; the loop below takes that request up afterwards.
    if (carrying)
        return;
    carrying = true;
    while (carriedOutTicket != latestTicket) {
        const Sound sound = latest;
        const std::uint64_t ticket = latestTicket;
        busySince = Clock::now();
        lock.unlock();
        play(sound);
        lock.lock();
        busySince.reset();
        carriedOutTicket = ticket;
        carriedOut.notify_all();
    }
    carrying = false;
}

void PlaybackWorker::play(const Sound& sound)
{
    stop();
    if (sound.samples.isEmpty())
        return;
    // The first look for the output connects to the server: here is where it can hang.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(sound.format))
        return;

    sink = std::make_unique<QAudioSink>(device, sound.format);
    auto* samples = new QBuffer(sink.get());
    samples->setData(sound.samples);
    samples->open(QIODevice::ReadOnly);
    sink->start(samples);
    if (sink->state() == QAudio::StoppedState)
        stop();
}

void PlaybackWorker::stop()
{
    if (!sink)
        return;
    // Once stopped, the sink reads no more; it goes with its buffer and the buffer's samples.
    sink->stop();
    sink.reset();
}

} // namespace rescalo

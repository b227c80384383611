#include "sound/waveplayer.h"

#include "sound/playbackworker.h"
#include "sound/wavereader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <limits>

namespace rescalo
{

namespace
{

// How long the end of the application waits for the player thread to end.
constexpr std::chrono::milliseconds shutDownBound{500};

WavePlayer* playerToShutDown = nullptr;

QAudioFormat audioFormatOf(const PcmWave& wave)
{
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(wave.sampleRate));
    format.setChannelCount(wave.channels);
    // WAVE keeps 8-bit samples unsigned and 16-bit ones signed.
    format.setSampleFormat(wave.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
}

} // namespace

WavePlayer::WavePlayer() = default;

// Runs at static destruction, after the application, so after shutDown. A thread still held
// by the server is left running, with its worker: the process ends around it.
WavePlayer::~WavePlayer()
{
    if (playerToShutDown == this)
        playerToShutDown = nullptr;
}

bool WavePlayer::play(std::span<const std::byte> image)
{
    const auto wave = readPcmWave(image);
    if (!wave || wave->sampleRate > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        stop();
        return false;
    }
    if (!thread)
        startThread();
    worker->request(
        {audioFormatOf(*wave), QByteArray(reinterpret_cast<const char*>(wave->samples.data()),
                                          static_cast<qsizetype>(wave->samples.size()))});
    silent = false;
    return true;
}

void WavePlayer::stop()
{
    if (silent)
        return;
    silent = true;
    // Unconfirmed, the stop still holds: the player thread reads only its own copy of the
    // samples, and silence is the last thing it was asked for.
    static_cast<void>(worker->waitFor(worker->request({}), stopBound));
}

void WavePlayer::startThread()
{
    thread = new QThread;
    thread->setObjectName(QStringLiteral("sound player"));
    worker = new PlaybackWorker;
    worker->moveToThread(thread);
    thread->start();
    playerToShutDown = this;
    qAddPostRoutine(&WavePlayer::shutDown);
}

void WavePlayer::shutDown()
{
    WavePlayer* player = playerToShutDown;
    if (!player || !player->thread)
        return;
    QMetaObject::invokeMethod(
        player->worker,
        [worker = player->worker] {
            worker->stop();
            worker->thread()->quit();
        },
        Qt::QueuedConnection);
    if (!player->thread->wait(QDeadlineTimer(shutDownBound)))
        return;
    delete player->worker;
    delete player->thread;
    player->worker = nullptr;
    player->thread = nullptr;
    player->silent = true;
}

} // namespace rescalo

#include "sound/waveplayer.h"

#include "sound/wavereader.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <limits>

namespace rescalo
{

namespace
{

QtMessageHandler handlerBeforeMute = nullptr;

void dropAudioServiceWarnings(QtMsgType type, const QMessageLogContext& context,
                              const QString& message)
{
    if (!message.startsWith(QLatin1String("PulseAudioService:")) && handlerBeforeMute)
        handlerBeforeMute(type, context, message);
}

// Qt's audio backend warns on stderr when it first finds no sound server. A program without
// sound must stay silent, so the look for the output device is made with that muted.
QAudioDevice defaultOutputQuietly()
{
    handlerBeforeMute = qInstallMessageHandler(dropAudioServiceWarnings);
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    qInstallMessageHandler(handlerBeforeMute);
    return device;
}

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

// Runs at static destruction, when Qt Multimedia may be gone already, so the sink is left
// as it is: without an event loop nothing feeds it from the image any more. The program
// stops its sound before that, while the application still runs.
WavePlayer::~WavePlayer()
{
    static_cast<void>(sink.release());
}

bool WavePlayer::play(std::span<const std::byte> image)
{
    stop();
    const auto wave = readPcmWave(image);
    if (!wave || wave->sampleRate > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
        return false;
    const QAudioDevice device = defaultOutputQuietly();
    const QAudioFormat format = audioFormatOf(*wave);
    if (device.isNull() || !device.isFormatSupported(format))
        return false;

    sink = std::make_unique<QAudioSink>(device, format);
    auto* samples = new QBuffer(sink.get());
    samples->setData(QByteArray::fromRawData(reinterpret_cast<const char*>(wave->samples.data()),
                                             static_cast<qsizetype>(wave->samples.size())));
    samples->open(QIODevice::ReadOnly);
    sink->start(samples);
    if (sink->state() == QAudio::StoppedState) {
        stop();
        return false;
    }
    return true;
}

void WavePlayer::stop()
{
    if (!sink)
        return;
    // The sink reads the image only from the event loop, and no more once stopped.
    sink->stop();
    // Destroying a sink runs the event loop (Qt 6.4), which must not happen in the middle of
    // a request; the stopped sink and its buffer go later, from the event loop.
    sink.release()->deleteLater();
}

} // namespace rescalo

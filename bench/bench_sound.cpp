// How long a sound request takes to return, from the call to the end of its event pump: with
// this machine's audio output, with no sound server at all (PULSE_SERVER pointing nowhere),
// and with a server that takes the connection and never answers (silentsoundserver, from the
// test support). Each run starts cold in a process of its own. The time must
// not grow with the sound's length: sound 11 is seven times as long as sound 10.
// Not a test; run it by hand: build/bench/bench_sound
#include "sound/soundmodule.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

constexpr int requestsPerSound = 40;
const QString measureArgument = QStringLiteral("--measure");
// The server never answers: asking it for its outputs would wait on it.
const QString silentServerArgument = QStringLiteral("--silent-server");

double requestMilliseconds(std::int16_t id)
{
    QElapsedTimer timer;
    timer.start();
    rescalo::SoundModule::soundId = id;
    rescalo::SoundModule::PlayResourceSound(rescalo::SoundModule::soundId);
    return double(timer.nsecsElapsed()) / 1e6;
}

// Lets the event loop run between requests, as a window's would, so the sound gets fed.
void runEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void report(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("  %-38s min %7.3f  median %7.3f  p90 %7.3f  max %7.3f ms\n", what, times.front(),
                times[times.size() / 2], times[times.size() * 9 / 10], times.back());
}

void measure(bool silentServer)
{
    const double first = requestMilliseconds(10);
    runEventLoop(30);
    // Asked only now: the request above made the first, quiet, look for a device.
    if (silentServer) {
        std::printf("  audio output: not asked for\n");
    } else {
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        std::printf("  audio output: %s\n",
                    output.isNull() ? "none" : qPrintable(output.description()));
    }
    std::printf("  %-38s %7.3f ms\n", "first request (sound 10, cold)", first);

    for (const std::int16_t id : {std::int16_t(10), std::int16_t(11)}) {
        std::vector<double> times;
        for (int i = 0; i < requestsPerSound; ++i) {
            times.push_back(requestMilliseconds(id));
            runEventLoop(30);
        }
        const QByteArray what = QStringLiteral("sound %1 (%2 bytes), %3 requests")
                                    .arg(id)
                                    .arg(rescalo::SoundModule::soundData.size())
                                    .arg(requestsPerSound)
                                    .toUtf8();
        report(what.constData(), times);
    }
    rescalo::SoundModule::StopSound();
}

void runMeasurement(const char* title, const QProcessEnvironment& environment,
                    QStringList arguments = {})
{
    std::printf("%s\n", title);
    std::fflush(stdout);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments << measureArgument);
    child.waitForFinished(-1);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(measureArgument)) {
        const bool silentServer = app.arguments().contains(silentServerArgument);
        measure(silentServer);
        // That server holds the player thread inside Qt Multimedia, whose teardown at exit
        // would wait for it: end as the programs do, without the teardown.
        if (silentServer) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
        return 0;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    runMeasurement("With this machine's sound server:", environment);
    environment.insert(QStringLiteral("PULSE_SERVER"),
                       QStringLiteral("unix:/nonexistent/pulse/native"));
    runMeasurement("With no sound server:", environment);

    const QTemporaryDir folder;
    const QString socket = folder.filePath(QStringLiteral("pulse"));
    QProcess server;
    server.start(QStringLiteral(SILENT_SOUND_SERVER_PATH), {socket});
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(socket) && waited.elapsed() < 5000 &&
           server.state() != QProcess::NotRunning)
        QThread::msleep(10);
    if (!QFileInfo::exists(socket)) {
        std::printf("No silent server could listen at %s\n", qPrintable(socket));
        return 1;
    }
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
    runMeasurement("With a sound server that never answers:", environment, {silentServerArgument});
    server.kill();
    server.waitForFinished();
    return 0;
}

// Real playback through the Qt backend into a PulseAudio null sink, recorded from its monitor:
// sound 11 plays for its length, a later request cuts it off, sound 10 plays its 0.23 s.
// The server is one of the test's own, started by scripts/start-pulseaudio.sh in a runtime
// folder of its own, so that no other program playing on the machine gets into the recording.
#include "postedaction.h"
#include "sound/soundmodule.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <span>
#include <vector>

#include <signal.h>

namespace SoundModule = rescalo::SoundModule;

namespace
{

constexpr int captureRate = 44100;
constexpr int windowLength = captureRate / 50; // 20 ms
constexpr double windowSeconds = double(windowLength) / captureRate;
constexpr double dropTone = 260;
constexpr double clickTone = 4250;

void request(std::int16_t id)
{
    SoundModule::soundId = id;
    SoundModule::PlayResourceSound(SoundModule::soundId);
}

// Whether process pid exists and has not ended.
bool isRunning(int pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // The state follows the command name, which is in parentheses and may hold anything.
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state > 1 && state < line.size() && line[state] != 'Z';
}

// A PulseAudio server with a null sink, reached through XDG_RUNTIME_DIR by this process and
// the programs it starts, stopped at the end.
class PrivateSoundServer
{
  public:
    // Must come before the process first uses Qt Multimedia, which connects only once.
    bool start()
    {
        if (!runtimeFolder.isValid())
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtimeFolder.path());
        environment.remove("PULSE_SERVER");
        QProcess script;
        script.setProcessEnvironment(environment);
        script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        script.start(RESCALO_SOURCE_DIR "/scripts/start-pulseaudio.sh");
        script.waitForFinished(30000);
        qputenv("XDG_RUNTIME_DIR", runtimeFolder.path().toLocal8Bit());
        qunsetenv("PULSE_SERVER");
        QProcess pactl;
        pactl.start("pactl", {"info"});
        return pactl.waitForFinished() && pactl.exitStatus() == QProcess::NormalExit &&
               pactl.exitCode() == 0;
    }

    ~PrivateSoundServer()
    {
        QFile pidFile(runtimeFolder.filePath("pulse/pid"));
        if (!pidFile.open(QIODevice::ReadOnly))
            return;
        const int pid = pidFile.readAll().trimmed().toInt();
        if (pid <= 0 || ::kill(pid, SIGTERM) != 0)
            return;
        // Its files go with it; the folder is removed after. Once it has ended it may stay a
        // zombie for a while, until whoever adopted it reaps it.
        static_cast<void>(QTest::qWaitFor([pid] { return !isRunning(pid); }, 5000));
    }

  private:
    QTemporaryDir runtimeFolder;
};

// Records what the default sink plays, as 16-bit mono at captureRate.
class MonitorRecording
{
  public:
    MonitorRecording()
    {
        parec.start("parec", {"-d", "@DEFAULT_MONITOR@", "--format=s16le",
                              QString("--rate=%1").arg(captureRate), "--channels=1",
                              "--latency-msec=5", "--raw"});
    }
    ~MonitorRecording()
    {
        parec.kill();
        parec.waitForFinished();
    }

    // A fresh null sink can take a while before its monitor gives data.
    bool waitForData()
    {
        return parec.waitForStarted() && QTest::qWaitFor([this] { return !take().empty(); }, 5000);
    }

    // What has been recorded so far.
    const std::vector<qint16>& take()
    {
        raw += parec.readAllStandardOutput();
        const auto whole = std::size_t(raw.size()) / 2;
        const auto before = samples.size();
        if (whole == before)
            return samples;
        samples.resize(whole);
        std::memcpy(samples.data() + before, raw.constData() + before * 2, (whole - before) * 2);
        return samples;
    }

    std::vector<qint16> stop()
    {
        parec.terminate();
        parec.waitForFinished();
        return take();
    }

  private:
    QProcess parec;
    QByteArray raw;
    std::vector<qint16> samples;
};

// Amplitude of the tone nearest frequency, by the Goertzel filter over a Hann window.
double toneAmplitude(std::span<const qint16> window, double frequency)
{
    const double step = 2 * std::numbers::pi * frequency / captureRate;
    const double coefficient = 2 * std::cos(step);
    double previous = 0, beforePrevious = 0, weights = 0;
    for (std::size_t n = 0; n < window.size(); ++n) {
        const double weight =
            0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(n) / double(window.size()));
        weights += weight;
        const double current = window[n] * weight + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious -
                         coefficient * previous * beforePrevious;
    return 2 * std::sqrt(std::max(power, 0.0)) / weights;
}

// What one 20 ms window of the recording holds.
enum class Heard { Silence, DropTone, ClickTone, Other };

std::vector<Heard> listen(const std::vector<qint16>& samples)
{
    std::vector<Heard> heard;
    for (std::size_t at = 0; at + windowLength <= samples.size(); at += windowLength) {
        const std::span<const qint16> window(samples.data() + at, windowLength);
        double squares = 0;
        for (const qint16 sample : window)
            squares += double(sample) * sample;
        const double peakOfSine = std::sqrt(2 * squares / windowLength);
        const double drop = toneAmplitude(window, dropTone);
        const double click = toneAmplitude(window, clickTone);
        if (peakOfSine < 30)
            heard.push_back(Heard::Silence);
        else if (drop > 0.3 * peakOfSine && drop > click)
            heard.push_back(Heard::DropTone);
        else if (click > 0.3 * peakOfSine && click > drop)
            heard.push_back(Heard::ClickTone);
        else
            heard.push_back(Heard::Other);
    }
    return heard;
}

struct Burst {
    std::size_t first;
    std::size_t last; // inclusive
};

// Runs of sound separated by more than gap seconds of silence.
std::vector<Burst> bursts(const std::vector<Heard>& heard, double gap)
{
    std::vector<Burst> found;
    const auto gapWindows = std::size_t(gap / windowSeconds);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (heard[i] == Heard::Silence)
            continue;
        if (found.empty() || i - found.back().last > gapWindows)
            found.push_back({i, i});
        else
            found.back().last = i;
    }
    return found;
}

double seconds(std::size_t windows)
{
    return double(windows) * windowSeconds;
}

std::size_t count(const std::vector<Heard>& heard, Burst within, Heard what)
{
    return std::size_t(std::count(heard.begin() + qsizetype(within.first),
                                  heard.begin() + qsizetype(within.last) + 1, what));
}

constexpr double burstGap = 0.4;

// Seconds of silence at the end of what was heard.
double trailingSilence(const std::vector<Heard>& heard)
{
    const auto sound =
        std::find_if(heard.rbegin(), heard.rend(), [](Heard h) { return h != Heard::Silence; });
    return seconds(std::size_t(sound - heard.rbegin()));
}

// Waits until the recording has heard burstCount bursts, the last of them over.
bool waitForBurstsEnded(MonitorRecording& recording, std::size_t burstCount)
{
    return QTest::qWaitFor(
        [&] {
            const auto heard = listen(recording.take());
            return bursts(heard, burstGap).size() == burstCount &&
                   trailingSilence(heard) > burstGap + windowSeconds;
        },
        10000);
}

// Waits until burst number index (from 0) has sounded for at least length seconds.
bool waitForBurstLength(MonitorRecording& recording, std::size_t index, double length)
{
    return QTest::qWaitFor(
        [&] {
            const auto heard = listen(recording.take());
            const auto found = bursts(heard, burstGap);
            return found.size() == index + 1 &&
                   seconds(heard.size() - found[index].first) >= length;
        },
        10000);
}

} // namespace

class tst_SoundPlayback : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void dropSoundPlaysThenClickCutsItOff();
    void cleanupTestCase();

  private:
    PrivateSoundServer server;
};

void tst_SoundPlayback::initTestCase()
{
    if (!server.start())
        QSKIP("No PulseAudio server could be started and reached (needs pulseaudio and pactl, "
              "as scripts/install-deps.sh installs)");
    if (QMediaDevices::defaultAudioOutput().isNull())
        QSKIP("The PulseAudio server offers no output device");
}

void tst_SoundPlayback::dropSoundPlaysThenClickCutsItOff()
{
    MonitorRecording recording;
    QVERIFY2(recording.waitForData(), "parec gave no data from the default sink's monitor");

    request(11); // plays to its end
    QVERIFY2(waitForBurstsEnded(recording, 1), "sound 11 was not heard, or did not end");
    request(11);
    QVERIFY2(waitForBurstLength(recording, 1, 1.0), "sound 11 was not heard again");
    PostedAction waiting;
    qsizetype soundBytesWhenEventRan = -1;
    waiting.action = [&soundBytesWhenEventRan] {
        soundBytesWhenEventRan = SoundModule::soundData.size();
    };
    waiting.post();
    request(10); // cuts the second one off
    QVERIFY2(waitForBurstsEnded(recording, 2), "the second burst did not end");
    const std::vector<Heard> heard = listen(recording.stop());

    const auto played = bursts(heard, burstGap);
    QCOMPARE(played.size(), 2U);
    const Burst whole = played[0];
    const Burst cut = played[1];

    // Sound 11 alone: its low tone for about its 3.2 s (its last pulse ends a little before),
    // and no click. Bounds are loose upwards, where a busy machine can only stretch things.
    const double wholeSeconds = seconds(whole.last + 1 - whole.first);
    QVERIFY2(wholeSeconds > 2.95 && wholeSeconds < 3.6,
             qPrintable(QString("heard for %1 s").arg(wholeSeconds)));
    QVERIFY(count(heard, whole, Heard::DropTone) > (whole.last - whole.first) / 4);
    QCOMPARE(count(heard, whole, Heard::ClickTone), 0U);

    // Sound 11 again, then sound 10 from the moment it starts: no low tone any more. Sound 10
    // is heard whole, so it was not stopped when its sink ran out of bytes to send.
    const auto clickAt =
        std::size_t(std::find(heard.begin() + qsizetype(cut.first), heard.end(), Heard::ClickTone) -
                    heard.begin());
    QVERIFY2(clickAt <= cut.last, "the click sound was not heard");
    const Burst before{cut.first, clickAt - 1};
    const Burst after{clickAt, cut.last};
    const double cutSeconds = seconds(clickAt - cut.first);
    QVERIFY2(cutSeconds > 0.85 && cutSeconds < 1.5,
             qPrintable(QString("cut off after %1 s").arg(cutSeconds)));
    QVERIFY(count(heard, before, Heard::DropTone) > (before.last - before.first) / 4);
    QCOMPARE(count(heard, after, Heard::DropTone), 0U);
    const double clickSeconds = seconds(cut.last + 1 - clickAt);
    QVERIFY2(clickSeconds > 0.18 && clickSeconds < 0.4,
             qPrintable(QString("click heard for %1 s").arg(clickSeconds)));
    QVERIFY(count(heard, after, Heard::ClickTone) >= (after.last - after.first) / 2);
    // The waiting event ran in the request's pump, after the new sound was loaded, not while
    // the old one was being stopped.
    QCOMPARE(soundBytesWhenEventRan, 20352);
}

void tst_SoundPlayback::cleanupTestCase()
{
    SoundModule::StopSound();
}

QTEST_GUILESS_MAIN(tst_SoundPlayback)
#include "tst_soundplayback.moc"

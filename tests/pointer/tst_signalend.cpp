// The end on SIGTERM, SIGINT and SIGHUP: the window's thread runs the real end of the program
// once it next handles its events, not the signal handler. The end stops the sound, closes
// the database (in WAL mode nothing is left beside the file) and exits with status 0. It ends
// the process, so each case runs in a child copy of this test program, in a game folder whose
// database is in WAL mode.
#include "childrun.h"
#include "items/datacontrol.h"
#include "sound/soundmodule.h"
#include "tests/support/packtesting.h"
#include "window/signalend.h"

#include <QDir>
#include <QTest>

#include <csignal>
#include <cstdio>

using namespace rescalo;
using namespace rescalo::testing;

namespace
{

// The child's status when its scenario came to an end without the program ending.
constexpr int WentOn = 4;

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

int signalNamed(const QString& name)
{
    if (name == QLatin1String("SIGTERM"))
        return SIGTERM;
    if (name == QLatin1String("SIGINT"))
        return SIGINT;
    if (name == QLatin1String("SIGHUP"))
        return SIGHUP;
    qFatal("no such signal");
}

bool ignored(int signalNumber)
{
    struct sigaction current = {};
    return ::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// The scenario "SIGxxx" sends that signal while the drop's sound plays; "SIGHUP ignored"
// starts with SIGHUP ignored, as under nohup, sends it, then ends by SIGTERM.
int runScenario(const QString& scenario)
{
    DataControl oficina("Oficina", "Nave");
    oficina.bind();
    if (!oficina.hasRecordset())
        qFatal("the game's database did not open");
    const bool hangupIgnored = scenario == QLatin1String("SIGHUP ignored");
    if (hangupIgnored)
        std::signal(SIGHUP, SIG_IGN);
    endProgramOnSignals();
    onSoundRequest = [](const SoundRequest& request) {
        say(request.image.isEmpty() ? "stop" : "play");
    };
    SoundModule::soundId = 11;
    SoundModule::PlayResourceSound(SoundModule::soundId);
    if (hangupIgnored) {
        say(ignored(SIGHUP) ? "SIGHUP still ignored" : "SIGHUP caught");
        std::raise(SIGHUP);
        QCoreApplication::processEvents();
        say("went on after SIGHUP");
        std::raise(SIGTERM);
    } else {
        std::raise(signalNamed(scenario));
    }
    say("signalled");
    QCoreApplication::exec();
    say("the event loop ended");
    return WentOn;
}

} // namespace

class TestSignalEnd : public QObject
{
    Q_OBJECT
  private slots:
    void endsAsSairDoes_data();
    void endsAsSairDoes();
};

void TestSignalEnd::endsAsSairDoes_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("output");
    // The end comes after "signalled": the handler only asked for it. One stop of the drop's
    // sound, and no click.
    for (const char* name : {"SIGTERM", "SIGINT", "SIGHUP"})
        QTest::newRow(name) << name << "stop\nplay\nsignalled\nstop\n";
    QTest::newRow("SIGHUP ignored at the start")
        << "SIGHUP ignored"
        << "stop\nplay\nSIGHUP still ignored\nwent on after SIGHUP\nsignalled\nstop\n";
}

void TestSignalEnd::endsAsSairDoes()
{
    QFETCH(QString, scenario);
    QFETCH(QString, output);
    GameFolder folder;
    folder.createSampleDatabase(QStringLiteral("PRAGMA journal_mode = WAL"));
    const QStringList files = QDir::current().entryList(QDir::Files | QDir::Hidden);

    const ChildRun child = runInChild(scenario);
    QVERIFY2(child.exitStatus == QProcess::NormalExit, child.errors.constData());
    QCOMPARE(child.output, output);
    QCOMPARE(child.exitCode, 0);
    // The connection was closed: WAL mode leaves no -wal or -shm file then.
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), files);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (const QString scenario = childScenario(argc, argv); !scenario.isEmpty())
        return runScenario(scenario);
    TestSignalEnd test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_signalend.moc"

// Requests without a sound server to play on: none at all (ctest points PULSE_SERVER at a
// socket that does not exist), or one that takes the connection and never answers. They
// return at once, run the event pump, play nothing and print nothing. Qt Multimedia connects
// once per process, so each kind of server gets a child copy of this program of its own.
#include "clicktarget.h"
#include "sound/soundmodule.h"

#include <QAudioDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace SoundModule = rescalo::SoundModule;

namespace
{

const QString requestsArgument = QStringLiteral("--requests");
const QString noOutputArgument = QStringLiteral("--expect-no-output");

// A server that never answers keeps a client that waits on it some 30 s; a child that takes
// this long has waited on it.
constexpr int childLimitMs = 15000;

// Milliseconds that call took.
double millisecondsOf(const std::function<void()>& call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The child: requests as the window makes them, with a click waiting in the queue, then a
// report on stdout for the parent to check. Anything on stderr is a fault.
int makeRequests(bool expectNoOutput)
{
    ClickTarget target;
    target.show();
    if (!QTest::qWaitForWindowExposed(&target))
        return 1;
    double slowest = millisecondsOf([] { SoundModule::StopSound(); }); // nothing played yet
    target.postClick();
    int clicksInFirstRequest = -1;
    for (const std::int16_t id : {std::int16_t(11), std::int16_t(10), std::int16_t(10)}) {
        slowest = std::max(slowest, millisecondsOf([id] {
                               SoundModule::soundId = id;
                               SoundModule::PlayResourceSound(SoundModule::soundId);
                           }));
        if (clicksInFirstRequest < 0)
            clicksInFirstRequest = target.clicks;
    }
    slowest = std::max(slowest, millisecondsOf([] { SoundModule::StopSound(); }));

    std::printf("clicks run by the first request's pump: %d\n", clicksInFirstRequest);
    std::printf("soundData: %d bytes\n", int(SoundModule::soundData.size()));
    std::printf("slowest call: %s\n", slowest < 1000 ? "under 1 s" : "1 s or more");
    // Only where the server refuses at once: looking while it hangs would wait on it here.
    if (!expectNoOutput) {
        // The server holds the player thread inside Qt Multimedia, whose teardown at exit
        // would wait for it: this child ends as the programs do, without the teardown.
        std::fflush(nullptr);
        std::_Exit(0);
    }
    std::printf("output found: %s\n",
                QMediaDevices::defaultAudioOutput().isNull() ? "none" : "one");
    return 0;
}

} // namespace

class tst_SoundNoServer : public QObject
{
    Q_OBJECT

  private slots:
    void requestsAreQuickAndSilent_data();
    void requestsAreQuickAndSilent();
};

void tst_SoundNoServer::requestsAreQuickAndSilent_data()
{
    QTest::addColumn<bool>("hangs");
    QTest::newRow("no server") << false;
    QTest::newRow("server that never answers") << true;
}

void tst_SoundNoServer::requestsAreQuickAndSilent()
{
    QFETCH(bool, hangs);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString expected = QStringLiteral("clicks run by the first request's pump: 1\n"
                                      "soundData: 20352 bytes\n"
                                      "slowest call: under 1 s\n");
    QStringList arguments{requestsArgument};
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A runtime folder of the child's own, so that it needs none from the shell that started
    // the test: Qt warns on stderr without one, and the child must print nothing there.
    const QString runtime = folder.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    QProcess server;
    if (hangs) {
        const QString socket = folder.filePath(QStringLiteral("pulse"));
        server.start(QStringLiteral(RESCALO_BINARY_DIR "/tests/support/silentsoundserver"),
                     {socket});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(socket).exists(), 5000);
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
    } else {
        QVERIFY(qEnvironmentVariableIsSet("PULSE_SERVER"));
        arguments << noOutputArgument;
        expected += QStringLiteral("output found: none\n");
    }

    QProcess child;
    child.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    const bool ended = child.waitForFinished(childLimitMs);
    const qint64 took = timer.elapsed();
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    server.kill();
    server.waitForFinished();

    QVERIFY2(ended, qPrintable(QStringLiteral("the child still ran after %1 ms").arg(took)));
    QCOMPARE(child.readAllStandardError(), QByteArray());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), expected);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.contains(requestsArgument))
        return makeRequests(arguments.contains(noOutputArgument));
    tst_SoundNoServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soundnoserver.moc"

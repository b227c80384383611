// Requests with no sound server at all (ctest points PULSE_SERVER at a socket that does not
// exist): they return, play nothing and print nothing.
#include "clicktarget.h"
#include "sound/soundmodule.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>

#include <unistd.h>

namespace SoundModule = rescalo::SoundModule;

namespace
{

// Sends what is written to stderr, by Qt or by any library below it, to a file while it
// lives.
class StderrCapture
{
  public:
    StderrCapture()
    {
        file.open();
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        ::dup2(file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }

    QByteArray text()
    {
        restore();
        file.seek(0);
        return file.readAll();
    }

  private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        saved = -1;
    }

    QTemporaryFile file;
    int saved = -1;
};

} // namespace

class tst_SoundNoServer : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void requestsAreSilent();
};

void tst_SoundNoServer::init()
{
    QTest::failOnWarning(QRegularExpression(".*"));
}

void tst_SoundNoServer::requestsAreSilent()
{
    QVERIFY(qEnvironmentVariableIsSet("PULSE_SERVER"));
    ClickTarget target;
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));

    StderrCapture stderrText;
    SoundModule::StopSound(); // before anything ever played
    const QPointF at(5, 5);
    QCoreApplication::postEvent(&target, new QMouseEvent(QEvent::MouseButtonPress, at,
                                                         target.mapToGlobal(at), Qt::LeftButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    SoundModule::soundId = 11;
    SoundModule::PlayResourceSound(SoundModule::soundId);
    QCOMPARE(target.clicks, 1); // the pump ran as with sound
    SoundModule::soundId = 10;
    SoundModule::PlayResourceSound(SoundModule::soundId);
    SoundModule::StopSound();
    QCOMPARE(stderrText.text(), QByteArray());

    QCOMPARE(SoundModule::soundData.size(), 20352);
    // Qt's backend has given up on the server by now, so this look prints nothing.
    QVERIFY(QMediaDevices::defaultAudioOutput().isNull());
}

QTEST_MAIN(tst_SoundNoServer)
#include "tst_soundnoserver.moc"

// The real end of the program: it stops the sound that plays, ends with status 0 and never
// returns. It ends the process, so it runs in a child copy of this test program.
#include "childrun.h"
#include "sound/soundmodule.h"
#include "tests/support/packtesting.h"
#include "window/endprogram.h"

#include <QTest>

#include <cstdio>

using namespace rescalo;
using namespace rescalo::testing;

namespace
{

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The drop's sound is playing when the end comes.
int endWhileASoundPlays()
{
    onSoundRequest = [](const SoundRequest& request) {
        say(request.image.isEmpty() ? "stop" : "play");
    };
    SoundModule::soundId = 11;
    SoundModule::PlayResourceSound(SoundModule::soundId);
    say("end");
    endProgram();
}

} // namespace

class TestEndProgram : public QObject
{
    Q_OBJECT
  private slots:
    void stopsTheSoundAndEndsWithStatusZero();
};

void TestEndProgram::stopsTheSoundAndEndsWithStatusZero()
{
    const ChildRun child = runInChild(QStringLiteral("end"));
    QVERIFY2(child.exitStatus == QProcess::NormalExit, child.errors.constData());
    QCOMPARE(child.output, QStringLiteral("stop\nplay\nend\nstop\n"));
    QCOMPARE(child.exitCode, 0);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (!childScenario(argc, argv).isEmpty())
        return endWhileASoundPlays();
    TestEndProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_endprogram.moc"

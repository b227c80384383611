// The exit on "SAIR", and the close button, with the end of the program replaced. The end
// never returns, so each scenario runs in a child copy of this test program: its end prints
// what it saw and leaves with a status of its own, and the parent checks the child's output,
// status and database.
#include "childrun.h"
#include "sound/soundmodule.h"
#include "tests/support/packtesting.h"
#include "window/endprogram.h"

#include <QCloseEvent>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace rescalo;
using namespace rescalo::testing;

namespace
{

// Statuses of the child: ended through endProgram, or its scenario came to an end instead.
constexpr int EndedByExit = 3;
constexpr int WentOn = 4;
const QString DatabaseBeforeExit = QStringLiteral("before-exit.qdb");

const QPoint OnSair(440, 326);

Rescalo* scenarioWindow = nullptr;

void say(const char* step)
{
    std::printf("%s\n", step);
    std::fflush(stdout);
}

// The database as it is just before the step that leads to the exit.
void keepDatabaseBeforeExit()
{
    QFile::remove(DatabaseBeforeExit);
    if (!QFile::copy(GameFolder::databasePath(), DatabaseBeforeExit))
        qFatal("cannot copy the database");
}

void clickSair(Rescalo& w)
{
    QTest::mouseMove(w.windowHandle(), OnSair);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, OnSair);
}

// A click on "SAIR" left waiting in the event queue, once, when the given sound starts.
void postSairClickWhenSoundStarts(Rescalo& w, std::int16_t id)
{
    onSoundRequest = [&w, id, posted = false](const SoundRequest& request) mutable {
        if (posted || request.image.isEmpty() || SoundModule::soundId != id)
            return;
        posted = true;
        QWindow* window = w.windowHandle();
        const QPointF global = window->mapToGlobal(QPointF(OnSair));
        for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                            std::pair{QEvent::MouseButtonRelease, Qt::NoButton}})
            QCoreApplication::postEvent(window, new QMouseEvent(type, QPointF(OnSair), global,
                                                                Qt::LeftButton, buttons, {}));
    };
}

void dropPack(Rescalo& w)
{
    w.Pack2_DragDrop(*w.Pack1, 0, 0);
}

// The close button: the system asks the window to close, as it does for a click on it.
void closeWindow(Rescalo& w)
{
    keepDatabaseBeforeExit();
    const std::vector<int> before = soundsPlayed();
    say("close the window");
    QCloseEvent close;
    QCoreApplication::sendEvent(w.windowHandle(), &close);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    std::printf("closed: %s, window %s\n", soundsPlayed() == before ? "no sound" : "a sound played",
                w.isVisible() ? "shown" : "hidden");
    std::fflush(stdout);
}

struct Scenario {
    const char* name;
    std::function<void(Rescalo&)> run;
};

const Scenario scenarios[] = {
    {"before the drop",
     [](Rescalo& w) {
         keepDatabaseBeforeExit();
         say("click SAIR");
         clickSair(w);
     }},
    {"after the drop",
     [](Rescalo& w) {
         dropPack(w);
         keepDatabaseBeforeExit();
         say("click SAIR");
         clickSair(w);
     }},
    {"after the activation",
     [](Rescalo& w) {
         dropPack(w);
         clickUsar(w);
         keepDatabaseBeforeExit();
         say("click SAIR");
         clickSair(w);
     }},
    {"waiting while the drop's sound starts",
     [](Rescalo& w) {
         postSairClickWhenSoundStarts(w, 11);
         keepDatabaseBeforeExit();
         say("drag the pack onto its target");
         dragPack(w, pack2Centre(w));
     }},
    {"waiting while the activation's sound starts",
     [](Rescalo& w) {
         dropPack(w);
         postSairClickWhenSoundStarts(w, 10);
         keepDatabaseBeforeExit();
         say("click ACTIVAR");
         clickUsar(w);
     }},
    {"closed before the drop", [](Rescalo& w) { closeWindow(w); }},
    {"closed after the drop",
     [](Rescalo& w) {
         dropPack(w);
         closeWindow(w);
     }},
};

int runScenario(const QString& name)
{
    for (const Scenario& scenario : scenarios) {
        if (name != QLatin1String(scenario.name))
            continue;
        const auto w = showWindow(2);
        scenarioWindow = w.get();
        scenario.run(*w);
        say("the scenario went on");
        return WentOn;
    }
    qFatal("no such scenario");
}

} // namespace

namespace rescalo
{

// Reports the sounds and what "ACTIVAR" shows at the moment of the end, then ends.
void endProgram()
{
    QStringList played;
    for (int id : soundsPlayed())
        played << QString::number(id);
    std::printf("end: soundId %d, played %s, ACTIVAR %s\n", int(SoundModule::soundId),
                qPrintable(played.join(QLatin1Char(' '))),
                scenarioWindow != nullptr && scenarioWindow->Usar->Visible() ? "shown" : "hidden");
    std::fflush(stdout);
    std::_Exit(EndedByExit);
}

} // namespace rescalo

class TestExit : public QObject
{
    Q_OBJECT
  private slots:
    void exit_data();
    void exit();
};

void TestExit::exit_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("status");
    QTest::newRow("before the drop") << "click SAIR\n"
                                        "end: soundId 10, played 10, ACTIVAR hidden\n"
                                     << EndedByExit;
    QTest::newRow("after the drop") << "click SAIR\n"
                                       "end: soundId 10, played 11 10, ACTIVAR shown\n"
                                    << EndedByExit;
    QTest::newRow("after the activation") << "click SAIR\n"
                                             "end: soundId 10, played 11 10 10, ACTIVAR hidden\n"
                                          << EndedByExit;
    // The drop's own steps after its sound never run: the drag does not return.
    QTest::newRow("waiting while the drop's sound starts")
        << "drag the pack onto its target\n"
           "end: soundId 10, played 11 10, ACTIVAR shown\n"
        << EndedByExit;
    // The activation neither hides "ACTIVAR" nor edits the database.
    QTest::newRow("waiting while the activation's sound starts")
        << "click ACTIVAR\n"
           "end: soundId 10, played 11 10 10, ACTIVAR shown\n"
        << EndedByExit;
    // Closing runs none of the program's handlers: no click, no end of SAIR's; what ends the
    // program then is the return of its event loop, which these children do not run.
    QTest::newRow("closed before the drop") << "close the window\n"
                                               "closed: no sound, window hidden\n"
                                               "the scenario went on\n"
                                            << WentOn;
    QTest::newRow("closed after the drop") << "close the window\n"
                                              "closed: no sound, window hidden\n"
                                              "the scenario went on\n"
                                           << WentOn;
}

void TestExit::exit()
{
    QFETCH(QString, output);
    QFETCH(int, status);

    GameFolder folder;
    folder.createSampleDatabase();
    const ChildRun child = runInChild(QLatin1String(QTest::currentDataTag()));
    QVERIFY2(child.exitStatus == QProcess::NormalExit, child.errors.constData());
    QCOMPARE(child.output, output);
    QCOMPARE(child.exitCode, status);

    QFile before(DatabaseBeforeExit);
    QFile after(GameFolder::databasePath());
    QVERIFY(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
    QVERIFY2(before.readAll() == after.readAll(), "the exit wrote to the database");
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (const QString scenario = childScenario(argc, argv); !scenario.isEmpty())
        return runScenario(scenario);
    TestExit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exit.moc"

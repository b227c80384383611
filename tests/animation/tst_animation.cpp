// The frame animation: which cell of the strip each tick of Timer1 shows, before and after the
// drop, after the activation, and for a tick that waits while the drop's sound starts.
#include "assets/resources.h"
#include "sound/soundmodule.h"
#include "tests/support/packtesting.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace rescalo;
using namespace rescalo::testing;

namespace
{

// Cell n of the strip, cut straight from the picture: 3 columns by 3 rows, numbered left to
// right, then top to bottom.
QList<QImage> stripCells()
{
    const QImage strip = windowPicture(WindowPicture::AnimationStrip);
    const int width = strip.width() / 3;
    const int height = strip.height() / 3;
    QList<QImage> cells;
    for (int n = 0; n < 9; ++n)
        cells << strip.copy(n % 3 * width, n / 3 * height, width, height);
    return cells;
}

// The cell that Picture1 shows, -1 for a picture that is no cell of the strip.
int shownCell(const Rescalo& w)
{
    static const QList<QImage> cells = stripCells();
    return int(cells.indexOf(w.Picture1->Picture()));
}

void tick(Rescalo& w, int times)
{
    for (int i = 0; i < times; ++i)
        w.Timer1_Timer();
}

} // namespace

class TestAnimation : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void stillBeforeTheDrop_data();
    void stillBeforeTheDrop();
    void cellsAfterTheDrop_data();
    void cellsAfterTheDrop();
    void neverCellNine();
    void goesOnAfterTheActivation();
    void tickWaitingInTheDropRunsAtOnce();
    void realTimerDrivesIt();

  private:
    std::unique_ptr<GameFolder> folder_;
};

void TestAnimation::init()
{
    folder_ = std::make_unique<GameFolder>();
    folder_->createSampleDatabase();
    forgetSounds();
}

void TestAnimation::cleanup()
{
    onSoundRequest = nullptr;
    folder_.reset();
}

void TestAnimation::stillBeforeTheDrop_data()
{
    QTest::addColumn<int>("ticks");
    QTest::newRow("one tick") << 1;
    QTest::newRow("a whole cycle") << 9;
    QTest::newRow("many") << 100;
}

void TestAnimation::stillBeforeTheDrop()
{
    QFETCH(int, ticks);
    const auto w = showWindow(2);
    tick(*w, ticks);
    QCOMPARE(w->frameIndex, std::int16_t(2));
    QCOMPARE(shownCell(*w), 2);
    QVERIFY(!w->Picture1->Visible());
}

void TestAnimation::cellsAfterTheDrop_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("cell");
    QTest::newRow("the drop shows cell 2") << 0 << 2;
    QTest::newRow("first tick") << 1 << 3;
    QTest::newRow("sixth tick") << 6 << 8;
    QTest::newRow("seventh tick wraps") << 7 << 0;
    QTest::newRow("eighth tick") << 8 << 1;
    QTest::newRow("ninth tick, back at the start") << 9 << 2;
    QTest::newRow("second cycle") << 18 << 2;
    QTest::newRow("into the third cycle") << 25 << 0;
}

void TestAnimation::cellsAfterTheDrop()
{
    QFETCH(int, ticks);
    QFETCH(int, cell);
    const auto w = showWindow(2);
    dragPack(*w, pack2Centre(*w));
    QVERIFY(w->Picture1->Visible());
    tick(*w, ticks);
    QCOMPARE(w->frameIndex, std::int16_t(cell));
    QCOMPARE(shownCell(*w), cell);
    QCOMPARE(w->Picture1->size(), QSize(196, 142));
}

void TestAnimation::neverCellNine()
{
    const auto w = showWindow(2);
    w->Pack2_DragDrop(*w->Pack1, 0, 0);
    QList<int> seen;
    for (int i = 0; i < 20; ++i) {
        w->Timer1_Timer();
        QVERIFY(w->frameIndex >= 0 && w->frameIndex <= 8);
        QCOMPARE(shownCell(*w), int(w->frameIndex));
        seen << w->frameIndex;
    }
    QCOMPARE(seen, (QList<int>{3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4}));
}

void TestAnimation::goesOnAfterTheActivation()
{
    const auto w = showWindow(2);
    w->Pack2_DragDrop(*w->Pack1, 0, 0);
    tick(*w, 4);
    clickUsar(*w);
    QVERIFY(!w->Usar->Visible());
    QCOMPARE(soundsPlayed(), (std::vector<int>{11, 10}));
    tick(*w, 1);
    QCOMPARE(shownCell(*w), 7);
    tick(*w, 3);
    QCOMPARE(shownCell(*w), 1);
}

// The drop starts the animation before its sound, so a tick that was already due when the
// sound started runs inside the drop and advances at once.
void TestAnimation::tickWaitingInTheDropRunsAtOnce()
{
    const auto w = showWindow(2);
    w->Timer1->start();
    // The drop's sound takes long enough to start for the next tick to fall due meanwhile.
    onSoundRequest = [wait = w->Timer1->interval() + 50](const SoundRequest& request) {
        if (!request.image.isEmpty() && SoundModule::soundId == 11)
            QThread::msleep(unsigned(wait));
    };
    dragPack(*w, pack2Centre(*w));
    QCOMPARE(w->frameIndex, std::int16_t(3));
    QCOMPARE(shownCell(*w), 3);
}

// Timer1 itself, left to run: about four ticks a second, each one cell further.
void TestAnimation::realTimerDrivesIt()
{
    const auto w = showWindow(2);
    w->Pack2_DragDrop(*w->Pack1, 0, 0);
    QSignalSpy ticks(w->Timer1, &QTimer::timeout);
    w->Timer1->start();
    QTest::qWait(2000);
    QVERIFY2(ticks.size() >= 3 && ticks.size() <= 10, qPrintable(QString::number(ticks.size())));
    QCOMPARE(int(w->frameIndex), (2 + int(ticks.size())) % 9);
    QCOMPARE(shownCell(*w), int(w->frameIndex));
}

QTEST_MAIN(TestAnimation)
#include "tst_animation.moc"

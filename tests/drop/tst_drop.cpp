/*
 * Tests what dragging Pack1 does in the window. init gives each case a fresh game folder and
 * database. Each case shows a window of a given pack, drags with synthetic pointer events, and
 * checks the window's fields, slot pictures, caption colours, cursor and recorded sounds. A drop
 * on Pack2 must open the pack, reveal the item of the pack's kind and play sound 11. A release
 * elsewhere, an unknown tag or an already opened pack must leave the window as it was.
 * verifyStillWaiting and verifyOpened hold the checks shared by several cases, and cleanup undoes
 * state that a failed case could leave behind.
 */
#include "assets/resources.h"
#include "packs/packs.h"
#include "tests/support/packtesting.h"
#include "window/rescalo.h"

#include <QGuiApplication>
#include <QTest>

using namespace rescalo;
using namespace rescalo::testing;

namespace
{

constexpr QSize ActiveSlotSize(67, 68);
constexpr QSize NeutralSlotSize(48, 48);

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// What a window shows before any drop, for comparing after a release that must do nothing.
struct Waiting {
    QRect pack1;
    QString label4;

    explicit Waiting(Rescalo& w) : pack1(w.Pack1->geometry()), label4(w.Label4->Caption()) {}
};

void verifyStillWaiting(Rescalo& w, const Waiting& before)
{
    QVERIFY(w.Pack1->Visible());
    QCOMPARE(w.Pack1->geometry(), before.pack1);
    QVERIFY(!w.Pack1->isDragging());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QCOMPARE(w.animating, std::int16_t(0));
    QCOMPARE(w.itemKind, NoItem);
    QCOMPARE(w.frameIndex, std::int16_t(2));
    QCOMPARE(w.Label4->Caption(), before.label4);
    QVERIFY(!w.Picture1->Visible());
    QVERIFY(!w.Numero->Visible());
    QVERIFY(!w.Usar->Visible());
    // Three empty slots and three grey captions together mean that no item was revealed.
    for (ImageBox* slot : {w.Caixa1, w.Caixa2, w.Caixa3})
        QVERIFY(slot->Picture().isNull());
    for (Label* caption : {w.Label1, w.Label2, w.Label3})
        QCOMPARE(caption->ForeColor(), Grey);
    // soundsPlayed skips requests with an empty image, so a recorded stop still passes this check.
    QVERIFY(soundsPlayed().empty());
}

// What every drop on Pack2 does, whatever the tag.
void verifyOpened(Rescalo& w)
{
    QVERIFY(!w.Pack1->Visible());
    QCOMPARE(w.animating, std::int16_t(1));
    QCOMPARE(w.frameIndex, std::int16_t(2));
    QVERIFY(w.Picture1->Visible());
    QVERIFY(w.Numero->Visible());
    QVERIFY(w.Usar->Visible());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

} // namespace

// QTEST_MAIN runs each private slot as a test, with init before and cleanup after every case and
// every data row.
class TestDrop : public QObject
{
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void dragKeepsPackAndShowsIcon();
    void dropRevealsItem_data();
    void dropRevealsItem();
    void releaseElsewhereDoesNothing_data();
    void releaseElsewhereDoesNothing();
    void dropPositionMakesNoDifference_data();
    void dropPositionMakesNoDifference();
    void unknownTagOnlyOpens_data();
    void unknownTagOnlyOpens();
    void hiddenPackCannotBeDragged();

  private:
    // This is held by pointer so that init and cleanup can create and destroy a fresh folder for
    // each case.
    std::unique_ptr<GameFolder> folder_;
};

void TestDrop::init()
{
    folder_ = std::make_unique<GameFolder>();
    folder_->createSampleDatabase();
    forgetSounds();
    // The hook is a global, so a value left by another test would otherwise run on this case's
    // sounds.
    onSoundRequest = nullptr;
}

void TestDrop::cleanup()
{
    // A case that failed in mid-drag must not leave its pointer to the next.
    while (QGuiApplication::overrideCursor() != nullptr)
        QGuiApplication::restoreOverrideCursor();
    onSoundRequest = nullptr;
    // Destroying the folder puts the previous working folder back and deletes the database copy.
    folder_.reset();
}

void TestDrop::dragKeepsPackAndShowsIcon()
{
    auto w = showWindow(2);
    QWindow* window = w->windowHandle();
    const QRect packPlace = w->Pack1->geometry();
    QTest::mouseMove(window, packPlace.center());
    int moves = 0;
    // The handlers are installed after the hover so that move is not counted. During the drag
    // neither handler may fire.
    w->Pack1->MouseMove = [&](auto...) { ++moves; };
    w->SAIR->MouseMove = [&](auto...) { ++moves; };

    QTest::mousePress(window, Qt::LeftButton, {}, packPlace.center());
    QVERIFY(w->Pack1->isDragging());
    QVERIFY(QGuiApplication::overrideCursor() != nullptr);
    // Both images are converted to ARGB32 so that the comparison is between pixels, not storage
    // formats.
    QCOMPARE(QGuiApplication::overrideCursor()->pixmap().toImage().convertToFormat(
                 QImage::Format_ARGB32),
             windowPicture(WindowPicture::DragIcon).convertToFormat(QImage::Format_ARGB32));
    for (const QPoint at :
         {packPlace.center() + QPoint(5, 5), w->SAIR->geometry().center(), QPoint(200, 120)}) {
        QTest::mouseMove(window, at);
        // The pack stays in place throughout the drag, while only the override cursor follows the
        // pointer.
        QCOMPARE(w->Pack1->geometry(), packPlace);
    }
    QCOMPARE(moves, 0);
    QTest::mouseRelease(window, Qt::LeftButton, {}, pack2Centre(*w));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QCOMPARE(w->itemKind, HospitalItem);
}

void TestDrop::dropRevealsItem_data()
{
    QTest::addColumn<int>("pack");
    QTest::addColumn<int>("kind");
    // One row is added per pack definition, named from its program name and tag. The kind is
    // stored as an int for QFETCH.
    for (const PackDefinition& pack : packDefinitions)
        QTest::addRow("%s %s", pack.programName.data(), pack.packTag.data())
            << pack.packNumber << int(pack.kind);
}

void TestDrop::dropRevealsItem()
{
    QFETCH(int, pack);
    QFETCH(int, kind);
    auto w = showWindow(pack);
    dragPack(*w, pack2Centre(*w));

    verifyOpened(*w);
    QCOMPARE(w->itemKind, ItemKind(kind));
    QCOMPARE(w->Label4->Caption(), fromUtf8(packNumbered(pack).description));
    const ImageBox* slotBoxes[] = {w->Caixa1, w->Caixa2, w->Caixa3};
    const Label* captions[] = {w->Label1, w->Label2, w->Label3};
    // For kind 2, slot 2 gets bitmap 22, ActiveSlotSize and a blue caption. Slots 1 and 3 get
    // bitmap 20, NeutralSlotSize and grey.
    for (int k = 1; k <= 3; ++k) {
        const bool active = k == kind;
        const ImageBox* slot = slotBoxes[k - 1];
        QCOMPARE(slot->Picture(), loadBitmapResource(std::uint16_t(active ? 20 + k : 20)));
        QCOMPARE(slot->size(), active ? ActiveSlotSize : NeutralSlotSize);
        QCOMPARE(captions[k - 1]->ForeColor(), active ? Blue : Grey);
    }
    // Exactly one well-formed sound, 11, is expected per drop.
    QCOMPARE(soundsPlayed(), std::vector<int>{11});
}

void TestDrop::releaseElsewhereDoesNothing_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::newRow("bare window") << QPoint(200, 120);
    QTest::newRow("just left of the target") << QPoint(61, 70);
    QTest::newRow("just below the target") << QPoint(80, 97);
    QTest::newRow("caption OFICINA") << QPoint(138, 303);
    QTest::newRow("slot Caixa3") << QPoint(244, 330);
    QTest::newRow("status line") << QPoint(370, 90);
    QTest::newRow("hidden ACTIVAR") << QPoint(384, 190);
    QTest::newRow("pack's own place") << QPoint(89, 188);
    QTest::newRow("left of the window") << QPoint(-20, 70);
    QTest::newRow("below the window") << QPoint(100, 400);
}

void TestDrop::releaseElsewhereDoesNothing()
{
    QFETCH(QPoint, at);
    auto w = showWindow(2);
    // The hover comes before Waiting is captured, so the state being compared already includes it.
    QTest::mouseMove(w->windowHandle(), w->Pack1->geometry().center());
    const Waiting before(*w);

    dragPack(*w, at);
    verifyStillWaiting(*w, before);

    // The pack is still there to be dragged, onto its target this time.
    dragPack(*w, pack2Centre(*w));
    // The second drag proves that the failed release left the pack draggable and its drop target
    // working.
    verifyOpened(*w);
    QCOMPARE(w->itemKind, HospitalItem);
}

void TestDrop::dropPositionMakesNoDifference_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("top left") << QPoint(0, 0);
    QTest::newRow("top right") << QPoint(47, 0);
    QTest::newRow("bottom left") << QPoint(0, 47);
    QTest::newRow("bottom right") << QPoint(47, 47);
}

void TestDrop::dropPositionMakesNoDifference()
{
    QFETCH(QPoint, offset);
    auto w = showWindow(4);
    // The offsets reach the four corners of a 48-by-48 area from Pack2's top-left, so the result
    // must not depend on where inside it the release lands.
    dragPack(*w, w->Pack2->pos() + offset);
    verifyOpened(*w);
    QCOMPARE(w->itemKind, ArtefactoItem);
    QCOMPARE(w->Caixa3->Picture(), loadBitmapResource(23));
    QCOMPARE(w->Label3->ForeColor(), Blue);
    QCOMPARE(soundsPlayed(), std::vector<int>{11});
}

void TestDrop::unknownTagOnlyOpens_data()
{
    QTest::addColumn<QString>("tag");
    QTest::newRow("lower case") << "pacote1";
    QTest::newRow("upper case") << "PACOTE2";
    QTest::newRow("trailing blank") << "Pacote3 ";
    QTest::newRow("leading blank") << " Pacote1";
    QTest::newRow("inner blank") << "Pacote 2";
    QTest::newRow("empty") << "";
}

void TestDrop::unknownTagOnlyOpens()
{
    QFETCH(QString, tag);
    auto w = showWindow(2);
    // The tag is replaced after showing and before the drag, so only the tag differs from a normal
    // pack 2 drop.
    w->Pack1->Tag = tag;
    QTest::mouseMove(w->windowHandle(), w->Pack1->geometry().center());
    const QString label4 = w->Label4->Caption();
    dragPack(*w, pack2Centre(*w));

    verifyOpened(*w);
    QCOMPARE(w->itemKind, NoItem);
    // The caption is compared with the value read just before the drag, so an unknown tag must not
    // write a description.
    QCOMPARE(w->Label4->Caption(), label4);
    for (ImageBox* slot : {w->Caixa1, w->Caixa2, w->Caixa3}) {
        QVERIFY(slot->Picture().isNull());
        QCOMPARE(slot->size(), NeutralSlotSize);
    }
    for (Label* caption : {w->Label1, w->Label2, w->Label3})
        QCOMPARE(caption->ForeColor(), Grey);
    QVERIFY(soundsPlayed().empty());
}

void TestDrop::hiddenPackCannotBeDragged()
{
    auto w = showWindow(1);
    dragPack(*w, pack2Centre(*w));
    QCOMPARE(w->itemKind, OficinaItem);
    // Clearing the sounds and planting a marker caption make any effect of a second drop visible.
    forgetSounds();
    w->Label4->setCaption(QStringLiteral("unchanged"));

    // Pack1 is hidden after the first drop, so a press at its old place must not start a drag or
    // set a cursor.
    QTest::mousePress(w->windowHandle(), Qt::LeftButton, {}, w->Pack1->geometry().center());
    QVERIFY(!w->Pack1->isDragging());
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, {}, pack2Centre(*w));
    QCOMPARE(w->Label4->Caption(), QStringLiteral("unchanged"));
    QVERIFY(soundsPlayed().empty());
}

QTEST_MAIN(TestDrop)
#include "tst_drop.moc"

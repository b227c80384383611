// Hover colours of the two commands and the drag hint, driven by pointer moves on the shown
// window as the windowing system would report them.
#include "tests/support/packtesting.h"

#include <QTest>

using namespace rescalo;
using namespace rescalo::testing;

namespace
{

const QString HintText = QStringLiteral("Transporte o Rescalo para o centro do circulo acima.");

// Places in window coordinates (pixels).
const QPoint OnSair(440, 326);
const QPoint OnUsar(384, 190); // bare window while ACTIVAR is hidden
const QPoint OnPack1(89, 188); // bare window once the pack is dropped
const QPoint OnPack2(86, 73);  // Picture1 once the pack is dropped
const QPoint OnLabel4(370, 90);
const QPoint OnLabel5(240, 280);
const QPoint OnNumero(230, 160); // bare window until the drop
const QPoint OnCaixa1(30, 320);
const QPoint OnLabel2(130, 300);
const QPoint Bare(250, 120);
const QPoint BareUnderHiddenPicture1(20, 20);

enum class Before { Start, Drop, Activation };

// What the status line shows after a step: what it showed when the sequence began, or the hint.
enum class Status { Kept, Hint };

struct Step {
    enum Action { Move, Press, Release } action;
    QPoint at;
    // Colours after the step, "SAIR" then "ACTIVAR": r red, c light cyan.
    const char* colours;
    Status status;
};
using Steps = QList<Step>;

Step move(QPoint at, const char* colours, Status status = Status::Kept)
{
    return {Step::Move, at, colours, status};
}

Step press(QPoint at, const char* colours, Status status = Status::Kept)
{
    return {Step::Press, at, colours, status};
}

Step release(QPoint at, const char* colours, Status status = Status::Kept)
{
    return {Step::Release, at, colours, status};
}

QString colourLetters(const Rescalo& w)
{
    const auto letter = [](BgrColor colour) {
        return colour == Red         ? QLatin1Char('r')
               : colour == LightCyan ? QLatin1Char('c')
                                     : QLatin1Char('?');
    };
    return QString(letter(w.SAIR->ForeColor())) + letter(w.Usar->ForeColor());
}

// One line per step, so that a failure names the step.
QString describe(qsizetype step, const QString& colours, const QString& status)
{
    return QStringLiteral("step %1: %2, \"%3\"").arg(step).arg(colours, status);
}

void perform(Rescalo& w, const Step& step)
{
    QWindow* window = w.windowHandle();
    switch (step.action) {
    case Step::Move:
        QTest::mouseMove(window, step.at);
        break;
    case Step::Press:
        QTest::mousePress(window, Qt::LeftButton, {}, step.at);
        break;
    case Step::Release:
        QTest::mouseRelease(window, Qt::LeftButton, {}, step.at);
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Steps)

class TestPointer : public QObject
{
    Q_OBJECT
  private slots:
    void hover_data();
    void hover();
};

void TestPointer::hover_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<Steps>("steps");

    QTest::newRow("SAIR stays red over controls without a handler")
        << Before::Start << Steps{move(OnSair, "rc"),   move(OnLabel4, "rc"), move(OnLabel5, "rc"),
                                  move(OnCaixa1, "rc"), move(OnLabel2, "rc"), move(OnPack2, "rc"),
                                  move(OnSair, "rc"),   move(Bare, "cc"),     move(OnLabel4, "cc")};
    QTest::newRow("hint on the pack stays, and so does the red")
        << Before::Start
        << Steps{move(OnSair, "rc"),
                 move(OnPack1, "rc", Status::Hint),
                 move(OnPack1 + QPoint(20, 20), "rc", Status::Hint),
                 move(Bare, "cc", Status::Hint),
                 move(OnLabel4, "cc", Status::Hint),
                 move(OnSair, "rc", Status::Hint)};
    QTest::newRow("places of hidden controls are bare window")
        << Before::Start
        << Steps{move(OnSair, "rc"),   move(OnUsar, "cc"), move(OnSair, "rc"),
                 move(OnNumero, "cc"), move(OnSair, "rc"), move(BareUnderHiddenPicture1, "cc")};
    QTest::newRow("a drag across SAIR turns nothing red")
        << Before::Start
        << Steps{move(OnPack1, "cc", Status::Hint), press(OnPack1, "cc", Status::Hint),
                 move(Bare, "cc", Status::Hint),    move(OnSair, "cc", Status::Hint),
                 move(OnUsar, "cc", Status::Hint),  release(Bare, "cc", Status::Hint),
                 move(OnSair, "rc", Status::Hint)};
    QTest::newRow("a drag over the bare window resets nothing")
        << Before::Start
        << Steps{move(OnSair, "rc"),
                 move(OnPack1, "rc", Status::Hint),
                 press(OnPack1, "rc", Status::Hint),
                 move(Bare, "rc", Status::Hint),
                 move(OnLabel5, "rc", Status::Hint),
                 release(OnLabel5, "rc", Status::Hint),
                 move(Bare, "cc", Status::Hint)};

    QTest::newRow("both red at once")
        << Before::Drop
        << Steps{move(OnUsar, "cr"), move(OnSair, "rr"), move(OnLabel4, "rr"), move(Bare, "cc")};
    QTest::newRow("ACTIVAR stays red over controls without a handler")
        << Before::Drop << Steps{move(OnUsar, "cr"),   move(OnLabel4, "cr"), move(OnLabel5, "cr"),
                                 move(OnCaixa1, "cr"), move(OnNumero, "cr"), move(OnPack2, "cr"),
                                 move(Bare, "cc")};
    QTest::newRow("the dropped pack's place is bare window, the hint never returns")
        << Before::Drop
        << Steps{move(OnUsar, "cr"), move(OnSair, "rr"), move(OnPack1, "cc"),
                 move(OnPack1 + QPoint(20, 20), "cc")};

    // The click that activated left ACTIVAR red, and hidden.
    QTest::newRow("ACTIVAR's place is bare window again after the activation")
        << Before::Activation
        << Steps{move(OnLabel4, "cr"), move(OnUsar, "cc"), move(OnSair, "rc"), move(OnUsar, "cc")};
}

void TestPointer::hover()
{
    QFETCH(Before, before);
    QFETCH(Steps, steps);

    GameFolder folder;
    folder.createSampleDatabase();
    const auto w = showWindow(2);
    // Qt drops a move to where the pointer already is; the previous row may have ended on the
    // point this one starts on.
    QTest::mouseMove(w->windowHandle(), Bare);
    if (before != Before::Start)
        w->Pack2_DragDrop(*w->Pack1, 0, 0);
    if (before == Before::Activation) {
        QTest::mouseMove(w->windowHandle(), OnUsar);
        clickUsar(*w);
        QVERIFY(!w->Usar->Visible());
    }
    const QString statusAtStart = w->Label4->Caption();
    QVERIFY(statusAtStart != HintText);

    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        perform(*w, step);
        QCOMPARE(describe(i + 1, colourLetters(*w), w->Label4->Caption()),
                 describe(i + 1, QLatin1String(step.colours),
                          step.status == Status::Hint ? HintText : statusAtStart));
    }
}

QTEST_MAIN(TestPointer)
#include "tst_pointer.moc"

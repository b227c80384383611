/*
 * Checks the Rescalo window for pack 2, and for the other packs where they differ. It covers the
 * window's settings, each control's geometry, visibility, caption, colour and font at start, the
 * state after loading, and which control childAt finds at a point. Painting is checked by pixels:
 * the whole window is grabbed, or a single label is rendered onto black, and the result is
 * compared with pictures, expected colours or text painted independently. The test case first
 * moves the working directory into an empty temporary folder, so no window finds its database.
 */
#include "assets/resources.h"
#include "packs/packs.h"
#include "tests/support/packtesting.h"
#include "window/rescalo.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace rescalo;

namespace
{

// Every control that has a place on the window, looked up by name.
Control* controlNamed(Rescalo& w, const QString& name)
{
    // The table holds the fourteen controls that have a place on the window. A name not in it
    // gives nullptr, which callers must not dereference.
    const std::pair<const char*, Control*> controls[] = {
        {"Picture1", w.Picture1}, {"Pack1", w.Pack1},   {"Label5", w.Label5}, {"Numero", w.Numero},
        {"SAIR", w.SAIR},         {"Usar", w.Usar},     {"Label4", w.Label4}, {"Label3", w.Label3},
        {"Label2", w.Label2},     {"Label1", w.Label1}, {"Caixa3", w.Caixa3}, {"Caixa2", w.Caixa2},
        {"Caixa1", w.Caixa1},     {"Pack2", w.Pack2}};
    // Names are compared as Latin-1, so `name` must match a member name exactly, including case.
    for (const auto& [n, control] : controls)
        if (name == QLatin1String(n))
            return control;
    return nullptr;
}

QString nameOf(Rescalo& w, QWidget* widget)
{
    // This reverses controlNamed by trying each name. childAt returns null over the bare window,
    // which becomes "window"; a widget not in the list becomes "?".
    for (const char* n : {"Picture1", "Pack1", "Label5", "Numero", "SAIR", "Usar", "Label4",
                          "Label3", "Label2", "Label1", "Caixa3", "Caixa2", "Caixa1", "Pack2"})
        if (controlNamed(w, QLatin1String(n)) == widget)
            return QLatin1String(n);
    return widget == nullptr ? QStringLiteral("window") : QStringLiteral("?");
}

QImage shotOf(Rescalo& w)
{
    // grab() renders the window even when it is not shown. RGB32 gives every shot the same format,
    // so pixels compare directly.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where a label's text paints on the window: the pixels that change when the caption goes.
struct Ink {
    QRect bounds;         // in window coordinates
    bool outside = false; // any of them outside the label's rectangle
};

// Finds the label's ink by difference. The window is grabbed with the caption and again with an
// empty caption, the caption is restored, and every pixel that changed joins the bounds. Glyph
// pixels that happen to match what lies beneath do not change, so the bounds can be smaller than
// the text.
Ink inkOf(Rescalo& w, Label& label)
{
    const QImage with = shotOf(w);
    const QString caption = label.Caption();
    label.setCaption(QString());
    const QImage without = shotOf(w);
    label.setCaption(caption);

    Ink ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                // Joining with an empty rectangle gives the other one, so the first changed pixel
                // starts the bounds. Changes at (10,5) and (20,7) give x 10..20 and y 5..7.
                ink.bounds |= QRect(x, y, 1, 1);
                // geometry() is in window coordinates, the same as the shot's pixels, so
                // contains() compares like with like.
                ink.outside = ink.outside || !label.geometry().contains(x, y);
            }
    return ink;
}

// What a label paints on black, `scale` times its size.
QImage paintedOnBlack(Label& label, int scale = 1)
{
    // The canvas is scaled with the label. Label4 at 158x37 and scale 4 gives 632x148.
    QImage canvas(label.size() * scale, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    // The painter is scaled, not the finished image, so the label draws its text four times larger
    // rather than having its pixels enlarged.
    painter.scale(scale, scale);
    // DrawWindowBackground is left out, so the black fill stays wherever the label paints nothing
    // itself.
    label.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return canvas;
}

// The colour a label paints its text in. At the window's size small glyphs cover few pixels
// whole, so the label paints itself four times larger on black, where most of its ink is
// the pen's own colour.
QRgb paintedColour(Label& label)
{
    const QImage canvas = paintedOnBlack(label, 4);
    // Only pixels that are not black are counted, one count per colour. Antialiased edges spread
    // over many rare shades, while the pen's colour usually gets the most.
    QHash<QRgb, int> counts;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (const QRgb pixel = canvas.pixel(x, y); qRgb(0, 0, 0) != pixel)
                ++counts[pixel];
    // If the label paints nothing but black, the result stays black.
    QRgb commonest = qRgb(0, 0, 0);
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    return commonest;
}

// A 0x00BBGGRR colour as the screen shows it.
QRgb screenColour(uint bgr)
{
    // The low byte is red, so 0x00FFFFC0 gives red C0, green FF and blue FF.
    return qRgb(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF));
}

// A pointer move over `widget`, at `at` in its own coordinates, as the toolkit reports it.
void moveOver(QWidget* widget, QPoint at)
{
    // The event goes through sendEvent, so it is handled at once rather than queued. No button is
    // held, as in a plain hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// The window of pack 2 (HOSPITAL), its pack dropped on the target when asked.
std::unique_ptr<Rescalo> windowOfPack2(bool afterDrop)
{
    // The window is never shown here; the painting checks use grab() and render().
    auto w = std::make_unique<Rescalo>(packNumbered(2));
    if (afterDrop)
        w->Pack2_DragDrop(*w->Pack1, 0, 0);
    return w;
}

} // namespace

class TestWindow : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase();
    void windowSettings();
    void controlsAtStart_data();
    void controlsAtStart();
    void labelFonts_data();
    void labelFonts();
    void stateAfterLoad();
    void packsDiffer_data();
    void packsDiffer();
    void hitTesting_data();
    void hitTesting();
    void paintedColours_data();
    void paintedColours();
    void statusLineWrapsWithinItsBox_data();
    void statusLineWrapsWithinItsBox();
    void statusLineBreaksAtBlanks_data();
    void statusLineBreaksAtBlanks();
    void paintedAlignment_data();
    void paintedAlignment();
    void imageBoxesTakePictureSize();
    void backgroundDrawnUnscaled();

  private:
    QTemporaryDir gameFolder_; // holds no database: the window must open all the same
};

void TestWindow::initTestCase()
{
    // Checks a temporary folder could be created at all before the run depends on it.
    QVERIFY(gameFolder_.isValid());
    // Every later test runs inside this empty folder; packsDiffer relies on that to find no
    // database file.
    QVERIFY(QDir::setCurrent(gameFolder_.path()));
}

void TestWindow::windowSettings()
{
    Rescalo w(packNumbered(2));
    // The title starts with exactly eight blanks.
    QVERIFY(w.windowTitle().startsWith(QString(8, QLatin1Char(' '))));
    QVERIFY(w.windowTitle().contains(QLatin1String("Rescalo")));
    QVERIFY(w.windowTitle().contains(QLatin1String("Zorvath")));
    QVERIFY(w.windowFlags().testFlag(Qt::Tool));
    QVERIFY(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes fix the window at 478x362.
    QCOMPARE(w.minimumSize(), QSize(478, 362));
    QCOMPARE(w.maximumSize(), QSize(478, 362));
    QCOMPARE(w.pos(), QPoint(148, 141));
    QVERIFY(!w.windowIcon().isNull());
    // Both sides are converted to ARGB32, so a difference in format alone cannot fail the
    // comparison.
    QCOMPARE(w.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             windowPicture(WindowPicture::Icon).convertToFormat(QImage::Format_ARGB32));
}

void TestWindow::controlsAtStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("color");
    QTest::addColumn<bool>("centred");
    // Labels: text, colour and alignment; picture and image boxes: empty text, colour 0.
    QTest::newRow("Picture1") << "Picture1" << QRect(-17, 2, 196, 142) << false << "" << 0u
                              << false;
    QTest::newRow("Pack1") << "Pack1" << QRect(55, 153, 69, 70) << true << "" << 0u << false;
    // A text of "*" tells controlsAtStart not to check the caption; only Label5 uses it.
    QTest::newRow("Label5") << "Label5" << QRect(16, 272, 433, 17) << true << "*" << 0xFFFFFFu
                            << true;
    QTest::newRow("Numero") << "Numero" << QRect(225, 154, 41, 20) << false << u"N\u00BA2"_qs
                            << 0xC0FFC0u << false;
    QTest::newRow("SAIR") << "SAIR" << QRect(404, 319, 72, 15) << true << "SAIR" << 0xFFFFC0u
                          << true;
    // Usar starts hidden, already holding its ACTIVAR caption.
    QTest::newRow("Usar") << "Usar" << QRect(307, 183, 155, 15) << false << "ACTIVAR" << 0xFFFFC0u
                          << true;
    QTest::newRow("Label4") << "Label4" << QRect(293, 76, 158, 37) << true << "" << 0xFFFFC0u
                            << true;
    QTest::newRow("Label3") << "Label3" << QRect(203, 298, 79, 13) << true << "ARTEFACTO"
                            << 0x808080u << true;
    QTest::newRow("Label2") << "Label2" << QRect(99, 297, 79, 13) << true << "OFICINA" << 0x808080u
                            << true;
    QTest::newRow("Label1") << "Label1" << QRect(2, 297, 79, 13) << true << "HOSPITAL" << 0x808080u
                            << true;
    QTest::newRow("Caixa3") << "Caixa3" << QRect(220, 299, 48, 48) << true << "" << 0u << false;
    QTest::newRow("Caixa2") << "Caixa2" << QRect(114, 299, 48, 48) << true << "" << 0u << false;
    QTest::newRow("Caixa1") << "Caixa1" << QRect(15, 299, 48, 48) << true << "" << 0u << false;
    QTest::newRow("Pack2") << "Pack2" << QRect(62, 49, 48, 48) << true << "" << 0u << false;
}

void TestWindow::controlsAtStart()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);
    QFETCH(QString, text);
    QFETCH(uint, color);
    QFETCH(bool, centred);

    Rescalo w(packNumbered(2));
    Control* control = controlNamed(w, name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->Visible(), visible);
    if (auto* label = dynamic_cast<Label*>(control)) {
        // For Label5, marked "*", the caption is skipped but its colour and alignment are still
        // checked.
        if (text != QLatin1String("*"))
            QCOMPARE(label->Caption(), text);
        // Colours are 0x00BBGGRR; the screen gets them as RGB.
        QCOMPARE(QColor(toRgb(label->ForeColor())).rgb() & 0xFFFFFF,
                 qRgb(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16)) & 0xFFFFFF);
        QCOMPARE(label->alignment() == Label::Alignment::Center, centred);
    } else if (auto* box = dynamic_cast<ImageBox*>(control)) {
        // Image boxes must start with no picture; their colour column is not used.
        QVERIFY(box->Picture().isNull());
    }
}

void TestWindow::labelFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    // 8.25 and 9.75 points at 96 dots per inch.
    QTest::newRow("Numero") << "Numero"
                            << "Arial Narrow" << 13 << true;
    QTest::newRow("SAIR") << "SAIR"
                          << "Arial" << 11 << true;
    QTest::newRow("Usar") << "Usar"
                          << "Arial" << 11 << false;
    QTest::newRow("Label4") << "Label4"
                            << "Arial" << 11 << false;
}

void TestWindow::labelFonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    Rescalo w(packNumbered(2));
    // Every row's name is in controlNamed's table, so the lookup cannot give null here.
    const QFont font = controlNamed(w, name)->font();
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    // What the machine draws with: the face itself or one made to its metrics.
    const QStringList sameMetrics = family == QLatin1String("Arial Narrow")
                                        ? QStringList{"Arial Narrow", "Liberation Sans Narrow"}
                                        : QStringList{"Arial", "Liberation Sans", "Arimo"};
    // QFontInfo reports the face actually matched, which may be a metric-compatible substitute;
    // hence the list of accepted families.
    const QFontInfo info(font);
    QVERIFY2(sameMetrics.contains(info.family()), qPrintable(info.family()));
    // Whatever face is matched, it must keep the requested pixel size and weight.
    QCOMPARE(info.pixelSize(), pixelSize);
    QCOMPARE(info.bold(), bold);
}

void TestWindow::stateAfterLoad()
{
    Rescalo w(packNumbered(2));
    // The window starts on frame 2 with animating at 0, so Timer1_Timer does not advance the frame
    // although the timer runs.
    QCOMPARE(w.frameIndex, std::int16_t(2));
    QCOMPARE(w.animating, std::int16_t(0));
    QCOMPARE(w.itemKind, NoItem);
    QVERIFY(w.Timer1->isActive());
    QCOMPARE(w.Timer1->interval(), 250);
    // The hidden animation picture already holds cell 2, the right-hand cell of the top row.
    const QImage strip = windowPicture(WindowPicture::AnimationStrip);
    // Cells are 194 wide, so cell 2 starts at 2 × 194 = 388. The box is 196x142, two pixels larger
    // than the 194x140 cell each way.
    QCOMPARE(w.Picture1->Picture(), strip.copy(388, 0, 194, 140));
    QCOMPARE(w.Picture1->size(), QSize(196, 142));
    // The window's own font keeps every category caption on one line of its label.
    for (Label* caption : {w.Label1, w.Label2, w.Label3})
        QVERIFY(QFontMetrics(caption->font()).horizontalAdvance(caption->Caption()) <=
                caption->width());
}

void TestWindow::packsDiffer_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("label5Left");
    QTest::addColumn<QString>("dataControl");
    // Each row gives the pack number, Pack1's Tag, Label5's left edge and which data control the
    // pack gets.
    QTest::newRow("rescalo1") << 1 << "Pacote2" << 24 << "Oficina";
    QTest::newRow("rescalo2") << 2 << "Pacote1" << 16 << "Hospital";
    QTest::newRow("rescalo3") << 3 << "Pacote2" << 16 << "Oficina";
    QTest::newRow("rescalo4") << 4 << "Pacote3" << 16 << "Oficina";
    QTest::newRow("rescalo5") << 5 << "Pacote3" << 24 << "Oficina";
    QTest::newRow("rescalo6") << 6 << "Pacote3" << 24 << "Oficina";
    QTest::newRow("rescalo7") << 7 << "Pacote1" << 24 << "Hospital";
}

void TestWindow::packsDiffer()
{
    QFETCH(int, number);
    QFETCH(QString, tag);
    QFETCH(int, label5Left);
    QFETCH(QString, dataControl);
    Rescalo w(packNumbered(number));
    QCOMPARE(w.Numero->Caption(), QStringLiteral("N\u00BA%1").arg(number));
    QCOMPARE(w.Pack1->Tag, tag);
    QCOMPARE(w.Label5->x(), label5Left);
    const bool hospital = dataControl == QLatin1String("Hospital");
    // Exactly one of Hospital and Oficina exists, chosen by the pack.
    QCOMPARE(bool(w.Hospital), hospital);
    QCOMPARE(bool(w.Oficina), !hospital);
    const DataControl& data = hospital ? *w.Hospital : *w.Oficina;
    QCOMPARE(QString::fromStdString(data.name()), dataControl);
    QCOMPARE(QString::fromStdString(data.recordSource()),
             hospital ? QStringLiteral("Contratados") : QStringLiteral("Nave"));
    // Both data controls name the same database file.
    QCOMPARE(QString::fromStdString(data.databaseName()), QStringLiteral("tavrel9.qdb"));
    // Started outside the game's folder: the window opens, with no recordset to use.
    QVERIFY(!data.hasRecordset());
    // Opening the window without the database must not create the file in the working folder.
    QVERIFY(!QFile::exists(QStringLiteral("tavrel9.qdb")));
}

void TestWindow::hitTesting_data()
{
    QTest::addColumn<bool>("afterShowingHidden");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("expected");
    // Pack2 covers x 62..109 and y 49..96 inclusive, so (109,96) is inside it and (110,96) lies on
    // bare window.
    QTest::newRow("empty Pack2, top-left") << false << QPoint(62, 49) << "Pack2";
    QTest::newRow("empty Pack2, bottom-right") << false << QPoint(109, 96) << "Pack2";
    QTest::newRow("beside Pack2") << false << QPoint(110, 96) << "window";
    // Hidden controls are skipped by childAt, so their area counts as bare window.
    QTest::newRow("hidden Picture1 is bare window") << false << QPoint(20, 20) << "window";
    QTest::newRow("hidden Usar is bare window") << false << QPoint(380, 190) << "window";
    QTest::newRow("hidden Numero is bare window") << false << QPoint(230, 160) << "window";
    // Label1 spans y 297..309 and Caixa1 starts at 299, so the caption covers the slot's top rows.
    // Below 309, the slot shows.
    QTest::newRow("caption over slot top") << false << QPoint(30, 300) << "Label1";
    QTest::newRow("slot below caption") << false << QPoint(30, 311) << "Caixa1";
    // Label3 spans y 298..310, covering Caixa3's rows 299..310, twelve in all. At y 311, Caixa3
    // shows.
    QTest::newRow("ARTEFACTO covers 12 rows") << false << QPoint(240, 310) << "Label3";
    QTest::newRow("Caixa3 below it") << false << QPoint(240, 311) << "Caixa3";
    QTest::newRow("Pack1 border") << false << QPoint(55, 153) << "Pack1";
    // Picture1 at (-17,2,196,142) covers x -17..178 and y 2..143. Once shown, it lies over Pack2,
    // and (178,143) is its bottom-right pixel.
    QTest::newRow("Picture1 over Pack2") << true << QPoint(86, 73) << "Picture1";
    QTest::newRow("Picture1 edge") << true << QPoint(178, 143) << "Picture1";
    QTest::newRow("Usar shown") << true << QPoint(380, 190) << "Usar";
    QTest::newRow("Numero shown") << true << QPoint(230, 160) << "Numero";
}

void TestWindow::hitTesting()
{
    QFETCH(bool, afterShowingHidden);
    QFETCH(QPoint, point);
    QFETCH(QString, expected);
    Rescalo w(packNumbered(2));
    if (afterShowingHidden) {
        w.Picture1->show();
        w.Numero->show();
        w.Usar->show();
    }
    // childAt returns the topmost visible child at the point, or null over the bare window.
    QCOMPARE(nameOf(w, w.childAt(point)), expected);
}

void TestWindow::paintedColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("afterDrop");
    QTest::addColumn<QString>("movesOver"); // controls the pointer moves over, in order
    QTest::addColumn<uint>("colour");       // 0x00BBGGRR
    QTest::newRow("SAIR") << "SAIR" << false << "" << 0x00FFFFC0u;
    // While the pointer is over SAIR, it paints 0x000000FF, which is red.
    QTest::newRow("SAIR under the pointer") << "SAIR" << false << "SAIR" << 0x000000FFu;
    // Moving on to the bare window must bring back the light cyan.
    QTest::newRow("SAIR, then the bare window") << "SAIR" << false << "SAIR window" << 0x00FFFFC0u;
    QTest::newRow("ACTIVAR") << "Usar" << true << "" << 0x00FFFFC0u;
    QTest::newRow("ACTIVAR under the pointer") << "Usar" << true << "Usar" << 0x000000FFu;
    QTest::newRow("ACTIVAR, then the bare window")
        << "Usar" << true << "Usar window" << 0x00FFFFC0u;
    QTest::newRow("status line") << "Label4" << true << "" << 0x00FFFFC0u;
    // Hovering Pack1 without a drop; Label4 is still expected in light cyan.
    QTest::newRow("drag hint") << "Label4" << false << "Pack1" << 0x00FFFFC0u;
    QTest::newRow("pack number") << "Numero" << true << "" << 0x00C0FFC0u;
    QTest::newRow("category at start") << "Label1" << false << "" << 0x00808080u;
    // After the drop, the item's category, HOSPITAL for pack 2, paints 0x00FF0000, which is blue;
    // the other two stay grey.
    QTest::newRow("category of the item") << "Label1" << true << "" << 0x00FF0000u;
    QTest::newRow("other category") << "Label2" << true << "" << 0x00808080u;
    QTest::newRow("third category") << "Label3" << true << "" << 0x00808080u;
    QTest::newRow("promotional line") << "Label5" << false << "" << 0x00FFFFFFu;
}

void TestWindow::paintedColours()
{
    QFETCH(QString, name);
    QFETCH(bool, afterDrop);
    QFETCH(QString, movesOver);
    QFETCH(uint, colour);
    const auto w = windowOfPack2(afterDrop);
    for (const QString& over : movesOver.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (over == QLatin1String("window"))
            moveOver(w.get(), QPoint(110, 96)); // bare window beside Pack2
        else
            moveOver(controlNamed(*w, over), QPoint(2, 2));
    }
    auto* label = dynamic_cast<Label*>(controlNamed(*w, name));
    QVERIFY(label);
    // screenColour turns the table's BGR value into the RGB that paintedColour reports.
    QCOMPARE(QColor(paintedColour(*label)), QColor(screenColour(colour)));
}

// The longest texts the status line shows must be broken into lines that fit its width.
void TestWindow::statusLineWrapsWithinItsBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not found") << "O CPU2 não se encontra em condições de reparação.";
    QTest::newRow("failure") << "Têm de copiar este Ficheiro para onde se encontra o Zorvath.";
    QTest::newRow("drag hint") << "Transporte o Rescalo para o centro do circulo acima.";
}

void TestWindow::statusLineWrapsWithinItsBox()
{
    QFETCH(QString, text);
    Rescalo w(packNumbered(2));
    w.Label4->setCaption(text);
    // inkOf leaves the caption as it found it, so the label's geometry is read after it unchanged.
    const Ink ink = inkOf(w, *w.Label4);
    const QRect box = w.Label4->geometry();
    QVERIFY(!ink.outside);
    // More than one line tall, starting at the top edge.
    QVERIFY2(ink.bounds.height() > QFontMetrics(w.Label4->font()).height(),
             qPrintable(QString::number(ink.bounds.height())));
    // The text must start at most four pixels below the label's top edge.
    QVERIFY(ink.bounds.top() - box.top() <= 4);
    // A line cut at the box would run into both side edges.
    QVERIFY2(ink.bounds.left() > box.left() && ink.bounds.right() < box.right(),
             qPrintable(QStringLiteral("ink from x %1 to %2, box from %3 to %4")
                            .arg(ink.bounds.left())
                            .arg(ink.bounds.right())
                            .arg(box.left())
                            .arg(box.right())));
}

// Where the status line breaks its longest texts: only at blanks, each line as full as fits.
// The expected lines are painted one below the other in the label's font and colour, each
// centred in the label's width, and must give the very pixels the label paints, down to the
// label's lower edge.
void TestWindow::statusLineBreaksAtBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("failure") << "Têm de copiar este Ficheiro para onde se encontra o Zorvath."
                             << QStringList{"Têm de copiar este Ficheiro",
                                            "para onde se encontra o", "Zorvath."};
    QTest::newRow("drag hint") << "Transporte o Rescalo para o centro do circulo acima."
                               << QStringList{"Transporte o Rescalo para o",
                                              "centro do circulo acima."};
    QTest::newRow("not found") << "O CPU2 não se encontra em condições de reparação."
                               << QStringList{"O CPU2 não se encontra em",
                                              "condições de reparação."};
    QTest::newRow("longest description")
        << "Este Item Restabelece o Engenheiro Sistemas: Saúde"
        << QStringList{"Este Item Restabelece o", "Engenheiro Sistemas: Saúde"};
}

void TestWindow::statusLineBreaksAtBlanks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    Rescalo w(packNumbered(2));
    w.Label4->setCaption(text);

    // The expected picture has the label's size on the same black background that paintedOnBlack
    // uses.
    QImage expected(w.Label4->size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        painter.setFont(w.Label4->font());
        painter.setPen(QColor::fromRgb(toRgb(w.Label4->ForeColor())));
        // The lines are joined with newlines, so drawText breaks only where the list says; each
        // line is centred and the block starts at the top.
        painter.drawText(expected.rect(), Qt::AlignHCenter | Qt::AlignTop,
                         lines.join(QLatin1Char('\n')));
    }
    // The comparison is pixel for pixel, so any other break, spacing, font or colour fails it.
    QCOMPARE(paintedOnBlack(*w.Label4), expected);
}

void TestWindow::paintedAlignment_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("afterDrop");
    QTest::addColumn<bool>("centred");
    QTest::newRow("SAIR") << "SAIR" << false << true;
    QTest::newRow("ACTIVAR") << "Usar" << true << true;
    QTest::newRow("status line") << "Label4" << true << true;
    QTest::newRow("HOSPITAL") << "Label1" << false << true;
    QTest::newRow("OFICINA") << "Label2" << false << true;
    QTest::newRow("ARTEFACTO") << "Label3" << false << true;
    QTest::newRow("promotional line") << "Label5" << false << true;
    // Numero is the only label expected not to be centred.
    QTest::newRow("pack number") << "Numero" << true << false;
}

void TestWindow::paintedAlignment()
{
    QFETCH(QString, name);
    QFETCH(bool, afterDrop);
    QFETCH(bool, centred);
    const auto w = windowOfPack2(afterDrop);
    auto* label = dynamic_cast<Label*>(controlNamed(*w, name));
    QVERIFY(label);
    const Ink ink = inkOf(*w, *label);
    QVERIFY(!ink.bounds.isEmpty());
    QVERIFY(!ink.outside);
    // Margins are measured between the ink and the label's edges. Label x 225, width 41 (right
    // 265) with ink 227..250 gives left 2 and right 15.
    const int left = ink.bounds.left() - label->x();
    const int right = label->geometry().right() - ink.bounds.right();
    const QByteArray margins = QStringLiteral("left %1, right %2").arg(left).arg(right).toLatin1();
    if (centred)
        QVERIFY2(std::abs(left - right) <= 2, margins.constData());
    else
        QVERIFY2(left <= 2 && right > left + 4, margins.constData());
}

void TestWindow::imageBoxesTakePictureSize()
{
    Rescalo w(packNumbered(2));
    // A 67x68 picture makes the 48x48 box take that size, while its top-left corner stays at
    // (15,299).
    QImage active(67, 68, QImage::Format_RGB32);
    active.fill(Qt::red);
    w.Caixa1->setPicture(active);
    QCOMPARE(w.Caixa1->geometry(), QRect(15, 299, 67, 68));
    QImage neutral(48, 48, QImage::Format_RGB32);
    neutral.fill(Qt::green);
    w.Caixa1->setPicture(neutral);
    QCOMPARE(w.Caixa1->geometry(), QRect(15, 299, 48, 48));
    // The caption keeps lying over the slot's top edge.
    QCOMPARE(nameOf(w, w.childAt(QPoint(30, 300))), QStringLiteral("Label1"));
}

void TestWindow::backgroundDrawnUnscaled()
{
    Rescalo w(packNumbered(2));
    // grab() renders the unshown window at its fixed 478x362 size.
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage background =
        windowPicture(WindowPicture::Background).convertToFormat(QImage::Format_RGB32);
    // The picture is 480x360 and the window 478x362. Drawn unscaled at the origin, the picture
    // loses two columns on the right and leaves two rows uncovered at the bottom.
    QCOMPARE(background.size(), QSize(480, 360));
    QCOMPARE(shot.size(), QSize(478, 362));
    // Bare corners show the picture's own pixels; the lowest two rows are the black back colour.
    for (const QPoint p : {QPoint(477, 0), QPoint(470, 5), QPoint(477, 359), QPoint(300, 359)})
        QCOMPARE(shot.pixel(p), background.pixel(p));
    for (int x : {0, 200, 477}) {
        // Rows 360 and 361 lie below the 360-row picture, so they show the window's black
        // background.
        QCOMPARE(shot.pixel(x, 360), qRgb(0, 0, 0));
        QCOMPARE(shot.pixel(x, 361), qRgb(0, 0, 0));
    }
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"

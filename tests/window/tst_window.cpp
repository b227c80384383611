#include "assets/resources.h"
#include "packs/packs.h"
#include "window/rescalo.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

using namespace rescalo;

namespace
{

// Every control that has a place on the window, looked up by name.
Control* controlNamed(Rescalo& w, const QString& name)
{
    const std::pair<const char*, Control*> controls[] = {
        {"Picture1", w.Picture1}, {"Pack1", w.Pack1},   {"Label5", w.Label5}, {"Numero", w.Numero},
        {"SAIR", w.SAIR},         {"Usar", w.Usar},     {"Label4", w.Label4}, {"Label3", w.Label3},
        {"Label2", w.Label2},     {"Label1", w.Label1}, {"Caixa3", w.Caixa3}, {"Caixa2", w.Caixa2},
        {"Caixa1", w.Caixa1},     {"Pack2", w.Pack2}};
    for (const auto& [n, control] : controls)
        if (name == QLatin1String(n))
            return control;
    return nullptr;
}

QString nameOf(Rescalo& w, QWidget* widget)
{
    for (const char* n : {"Picture1", "Pack1", "Label5", "Numero", "SAIR", "Usar", "Label4",
                          "Label3", "Label2", "Label1", "Caixa3", "Caixa2", "Caixa1", "Pack2"})
        if (controlNamed(w, QLatin1String(n)) == widget)
            return QLatin1String(n);
    return widget == nullptr ? QStringLiteral("window") : QStringLiteral("?");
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
    void imageBoxesTakePictureSize();
    void backgroundDrawnUnscaled();

  private:
    QTemporaryDir gameFolder_; // holds no database: the window must open all the same
};

void TestWindow::initTestCase()
{
    QVERIFY(gameFolder_.isValid());
    QVERIFY(QDir::setCurrent(gameFolder_.path()));
}

void TestWindow::windowSettings()
{
    Rescalo w(packNumbered(2));
    QVERIFY(w.windowTitle().startsWith(QString(8, QLatin1Char(' '))));
    QVERIFY(w.windowTitle().contains(QLatin1String("Rescalo")));
    QVERIFY(w.windowTitle().contains(QLatin1String("Zorvath")));
    QVERIFY(w.windowFlags().testFlag(Qt::Tool));
    QVERIFY(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.minimumSize(), QSize(478, 362));
    QCOMPARE(w.maximumSize(), QSize(478, 362));
    QCOMPARE(w.pos(), QPoint(148, 141));
    QVERIFY(!w.windowIcon().isNull());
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
    QTest::newRow("Label5") << "Label5" << QRect(16, 272, 433, 17) << true << "*" << 0xFFFFFFu
                            << true;
    QTest::newRow("Numero") << "Numero" << QRect(225, 154, 41, 20) << false << u"N\u00BA2"_qs
                            << 0xC0FFC0u << false;
    QTest::newRow("SAIR") << "SAIR" << QRect(404, 319, 72, 15) << true << "SAIR" << 0xFFFFC0u
                          << true;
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
        if (text != QLatin1String("*"))
            QCOMPARE(label->Caption(), text);
        // Colours are 0x00BBGGRR; the screen gets them as RGB.
        QCOMPARE(QColor(toRgb(label->ForeColor())).rgb() & 0xFFFFFF,
                 qRgb(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16)) & 0xFFFFFF);
        QCOMPARE(label->alignment() == Label::Alignment::Center, centred);
    } else if (auto* box = dynamic_cast<ImageBox*>(control)) {
        QVERIFY(box->Picture().isNull());
    }
}

void TestWindow::labelFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Numero") << "Numero"
                            << "Liberation Sans Narrow" << 13 << true;
    QTest::newRow("SAIR") << "SAIR"
                          << "Liberation Sans" << 11 << true;
    QTest::newRow("Usar") << "Usar"
                          << "Liberation Sans" << 11 << false;
    QTest::newRow("Label4") << "Label4"
                            << "Liberation Sans" << 11 << false;
}

void TestWindow::labelFonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    Rescalo w(packNumbered(2));
    const QFontInfo info(controlNamed(w, name)->font());
    QCOMPARE(info.family(), family);
    QCOMPARE(info.pixelSize(), pixelSize);
    QCOMPARE(info.bold(), bold);
}

void TestWindow::stateAfterLoad()
{
    Rescalo w(packNumbered(2));
    QCOMPARE(w.frameIndex, std::int16_t(2));
    QCOMPARE(w.animating, std::int16_t(0));
    QCOMPARE(w.itemKind, NoItem);
    QVERIFY(w.Timer1->isActive());
    QCOMPARE(w.Timer1->interval(), 250);
    // The hidden animation picture already holds cell 2, the right-hand cell of the top row.
    const QImage strip = windowPicture(WindowPicture::AnimationStrip);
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
    QCOMPARE(bool(w.Hospital), hospital);
    QCOMPARE(bool(w.Oficina), !hospital);
    const DataControl& data = hospital ? *w.Hospital : *w.Oficina;
    QCOMPARE(QString::fromStdString(data.name()), dataControl);
    QCOMPARE(QString::fromStdString(data.recordSource()),
             hospital ? QStringLiteral("Contratados") : QStringLiteral("Nave"));
    QCOMPARE(QString::fromStdString(data.databaseName()), QStringLiteral("tavrel9.qdb"));
    // Started outside the game's folder: the window opens, with no recordset to use.
    QVERIFY(!data.hasRecordset());
    QVERIFY(!QFile::exists(QStringLiteral("tavrel9.qdb")));
}

void TestWindow::hitTesting_data()
{
    QTest::addColumn<bool>("afterShowingHidden");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty Pack2, top-left") << false << QPoint(62, 49) << "Pack2";
    QTest::newRow("empty Pack2, bottom-right") << false << QPoint(109, 96) << "Pack2";
    QTest::newRow("beside Pack2") << false << QPoint(110, 96) << "window";
    QTest::newRow("hidden Picture1 is bare window") << false << QPoint(20, 20) << "window";
    QTest::newRow("hidden Usar is bare window") << false << QPoint(380, 190) << "window";
    QTest::newRow("hidden Numero is bare window") << false << QPoint(230, 160) << "window";
    QTest::newRow("caption over slot top") << false << QPoint(30, 300) << "Label1";
    QTest::newRow("slot below caption") << false << QPoint(30, 311) << "Caixa1";
    QTest::newRow("ARTEFACTO covers 12 rows") << false << QPoint(240, 310) << "Label3";
    QTest::newRow("Caixa3 below it") << false << QPoint(240, 311) << "Caixa3";
    QTest::newRow("Pack1 border") << false << QPoint(55, 153) << "Pack1";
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
    QCOMPARE(nameOf(w, w.childAt(point)), expected);
}

void TestWindow::imageBoxesTakePictureSize()
{
    Rescalo w(packNumbered(2));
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
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage background =
        windowPicture(WindowPicture::Background).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(background.size(), QSize(480, 360));
    QCOMPARE(shot.size(), QSize(478, 362));
    // Bare corners show the picture's own pixels; the lowest two rows are the black back colour.
    for (const QPoint p : {QPoint(477, 0), QPoint(470, 5), QPoint(477, 359), QPoint(300, 359)})
        QCOMPARE(shot.pixel(p), background.pixel(p));
    for (int x : {0, 200, 477}) {
        QCOMPARE(shot.pixel(x, 360), qRgb(0, 0, 0));
        QCOMPARE(shot.pixel(x, 361), qRgb(0, 0, 0));
    }
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"

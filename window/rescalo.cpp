/*
 * Builds the pack window and draws its background. It sets a fixed size and position from twips,
 * creates the controls from the bottom of the stacking order up, and keeps one data control chosen
 * by the pack's kind. It also starts a quarter-second timer and routes each control's events to
 * the Rescalo_* members. Pointer moves over the bare window reach Rescalo_MouseMove in twips.
 */
#include "window/rescalo.h"

#include "assets/resources.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace rescalo
{

namespace
{

const char* const WindowCaption = "        Rescalo \u2014 m\u00F3dulo de ajuda ao Zorvath \u2014 "
                                  "por Equipa Rescalo";
const char* const PromotionalLine = "Rescalo: o apoio de confian\u00E7a de todos os comandantes "
                                    "do Zorvath";

// Fonts are set in pixels (8.25 pt and 9.75 pt at 96 dots per inch), so the layout does not
// change with the screen.
QFont arial(bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

QFont arialNarrowBold()
{
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

// The window's own font, for the labels that name none.
QFont windowFont()
{
    return arial(false);
}

// The parent owns the new label and deletes it with the window; geometry is in twips, so 1185 by
// 195 becomes 79 by 13 pixels.
Label* makeLabel(QWidget* parent, int left, int top, int width, int height, const QString& caption,
                 BgrColor color, Label::Alignment alignment, const QFont& font)
{
    auto* label = new Label(parent);
    label->setTwipsGeometry(left, top, width, height);
    label->setCaption(caption);
    label->setForeColor(color);
    label->setAlignment(alignment);
    label->setFont(font);
    return label;
}

// Each box starts 720 twips (48 pixels) square; an empty ImageBox keeps this size, and a picture
// replaces it.
ImageBox* makeImageBox(QWidget* parent, int left, int top)
{
    auto* box = new ImageBox(parent);
    box->setTwipsGeometry(left, top, 720, 720);
    return box;
}

QString fromUtf8(std::string_view text)
{
    // The length is passed explicitly, so a view that is not null-terminated still converts
    // correctly.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// The window keeps only a reference to the pack, so the definition must stay alive as long as the
// window does.
Rescalo::Rescalo(const PackDefinition& pack, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      PictureClip1(windowPicture(WindowPicture::AnimationStrip), 3, 3), pack_(pack),
      background_(windowPicture(WindowPicture::Background))
{
    setWindowTitle(QString::fromUtf8(WindowCaption));
    setWindowIcon(QIcon(QPixmap::fromImage(windowPicture(WindowPicture::Icon))));
    // 7170 by 5430 twips gives a fixed 478 by 362 pixels, and the window is placed at 148, 141.
    setFixedSize(twipsToPixels(7170), twipsToPixels(5430));
    move(twipsToPixels(2220), twipsToPixels(2115));
    // Mouse tracking delivers moves with no button held, and the hover colours reset in
    // Rescalo_MouseMove depend on that.
    setMouseTracking(true);
    // Qt lets a closed tool window end the program only when asked to; this one is the program.
    setAttribute(Qt::WA_QuitOnClose);
    // Opaque painting holds because paintEvent fills the whole rectangle before drawing the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(windowFont());

    // Created from the bottom of the stacking order up: a later sibling lies above.
    Pack2 = makeImageBox(this, 930, 735);
    Caixa1 = makeImageBox(this, 225, 4485);
    Caixa2 = makeImageBox(this, 1710, 4485);
    Caixa3 = makeImageBox(this, 3300, 4485);
    // The slot captions start grey; a drop turns the caption of the revealed kind blue.
    Label1 = makeLabel(this, 30, 4455, 1185, 195, QStringLiteral("HOSPITAL"), Grey,
                       Label::Alignment::Center, windowFont());
    Label2 = makeLabel(this, 1485, 4455, 1185, 195, QStringLiteral("OFICINA"), Grey,
                       Label::Alignment::Center, windowFont());
    Label3 = makeLabel(this, 3045, 4470, 1185, 195, QStringLiteral("ARTEFACTO"), Grey,
                       Label::Alignment::Center, windowFont());
    // Label4 starts empty; moving over Pack1 and dropping the pack each fill it.
    Label4 = makeLabel(this, 4395, 1140, 2370, 555, QString(), LightCyan, Label::Alignment::Center,
                       arial(false));
    Usar = makeLabel(this, 4605, 2745, 2325, 225, QStringLiteral("ACTIVAR"), LightCyan,
                     Label::Alignment::Center, arial(false));
    // Usar and Numero stay hidden until the pack is dropped on Pack2, which shows them.
    Usar->hide();
    SAIR = makeLabel(this, 6060, 4785, 1080, 225, QStringLiteral("SAIR"), LightCyan,
                     Label::Alignment::Center, arial(true));
    Numero = makeLabel(this, 3375, 2310, 615, 300, QString::fromStdString(numeroCaption(pack)),
                       LightGreen, Label::Alignment::Left, arialNarrowBold());
    Numero->hide();
    // Only this label's left edge comes from the pack definition.
    Label5 = makeLabel(this, pack.label5Left, 4080, 6495, 255, QString::fromUtf8(PromotionalLine),
                       White, Label::Alignment::Center, windowFont());

    // Created after the labels, Pack1 lies above them; its tag is the value the drop handler
    // matches against.
    Pack1 = new PictureBox(this);
    Pack1->setTwipsGeometry(825, 2295, 1035, 1050);
    Pack1->setPicture(windowPicture(WindowPicture::PackPicture));
    Pack1->Tag = fromUtf8(pack.packTag);
    // Pressing the left button on Pack1 starts a drag that shows this cursor.
    Pack1->setAutomaticDrag(QCursor(QPixmap::fromImage(windowPicture(WindowPicture::DragIcon))));

    Picture1 = new PictureBox(this);
    // At -255 twips Picture1 starts left of the window's edge; its size is replaced once
    // Rescalo_Load gives it a cell.
    Picture1->setTwipsGeometry(-255, 30, 1620, 1500);
    Picture1->hide();

    // Exactly one data control exists: Hospital for hospital packs and Oficina for every other
    // kind, so the bind below always finds one.
    if (pack.kind == HospitalItem)
        Hospital = std::make_unique<DataControl>("Hospital", "Contratados");
    else
        Oficina = std::make_unique<DataControl>("Oficina", "Nave");

    // Timer1_Timer runs every 250 ms from construction onward.
    Timer1 = new QTimer(this);
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &Rescalo::Timer1_Timer);
    Timer1->start();

    SAIR->MouseMove = [this](auto... args) { SAIR_MouseMove(args...); };
    Usar->MouseMove = [this](auto... args) { Usar_MouseMove(args...); };
    Pack1->MouseMove = [this](auto... args) { Pack1_MouseMove(args...); };
    SAIR->Click = [this] { SAIR_Click(); };
    Usar->Click = [this] { Usar_Click(); };
    // Pack2 is the only control given a drop handler here.
    Pack2->DragDrop = [this](Control& source, float x, float y) { Pack2_DragDrop(source, x, y); };

    // Runs after every control exists because it writes Picture1, and the data control is bound
    // only after that.
    Rescalo_Load();
    (Hospital ? Hospital : Oficina)->bind();
}

Rescalo::~Rescalo() = default;

void Rescalo::Rescalo_Load()
{
    // Shows cell 2 of the 3 by 3 strip, the last cell of the top row, and records that index in
    // frameIndex.
    Picture1->setPicture(PictureClip1.GraphicCell(2));
    frameIndex = 2;
    // animating stays 0 and itemKind stays NoItem until a drop sets them.
    animating = 0;
    itemKind = NoItem;
}

void Rescalo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, background_);
}

void Rescalo::mouseMoveEvent(QMouseEvent* event)
{
    // Only moves over the bare window arrive here, since each control takes the moves over its own
    // rectangle.
    const QPointF at = positionInTwips(event->position());
    Rescalo_MouseMove(buttonState(*event), shiftState(*event), float(at.x()), float(at.y()));
}

} // namespace rescalo

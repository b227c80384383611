/*
 * Paints four slot pictures on black images: a banded canister, a jar with a lid and label, a heap
 * of blocks, cylinders, cables and a coil, and a set of concentric rings with glowing dots. Each
 * painter starts with blackPicture and prepare, then draws strictly back to front, because later
 * shapes cover earlier ones and nothing else decides depth. Cylinders come from drawCylinder, and
 * stacked upright bands share the upright axis through uprightSection. The cable and coil helpers
 * set the pen to none when they finish, because the rest of the drawing fills with brushes only.
 */
#include "artwork.h"
#include "solids.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace rescalo
{

namespace
{

// Upright, its top tipped toward the viewer so that the lid shows.
const Vector3 upright = normalised({0.0, -0.94, 0.34});

QImage blackPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Antialiasing for shapes and text; the pen is cleared so fills have no outline.
void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
}

// A section of an upright cylinder between heights `from` and `to` along its axis.
Cylinder uprightSection(QPointF base, double radius, double from, double to, QColor body,
                        QColor cap)
{
    // The centre lies midway along the section. For from 10 and to 20 it is 15 units along the
    // upright axis, about 14 pixels above base because the axis is tipped out of the picture, with
    // a half-length of 5.
    const double middle = (from + to) / 2;
    return {
        base + QPointF(upright.x, upright.y) * middle, upright, radius, (to - from) / 2, body, cap};
}

void drawGlow(QPainter& painter, QPointF centre, double radius, const QColor& colour)
{
    // Near white at the centre, the given colour at a quarter of the radius, then full
    // transparency at the rim, so the glow blends into what lies under it.
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0.0, QColor(235, 255, 255));
    glow.setColorAt(0.25, colour);
    QColor fade = colour;
    fade.setAlpha(0);
    glow.setColorAt(1.0, fade);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
}

// A block seen from the front, the upper right and above.
void drawBlock(QPainter& painter, QRectF front, QPointF depth, const QColor& colour)
{
    // The top face is lightened and the right face darkened; the front is painted last so its
    // edges cover the seams of the other two.
    painter.setBrush(scaled(colour, 1.3));
    painter.drawPolygon(QPolygonF(
        {front.topLeft(), front.topLeft() + depth, front.topRight() + depth, front.topRight()}));
    painter.setBrush(scaled(colour, 0.55));
    painter.drawPolygon(QPolygonF({front.topRight(), front.topRight() + depth,
                                   front.bottomRight() + depth, front.bottomRight()}));
    QLinearGradient face(front.topLeft(), front.bottomRight());
    face.setColorAt(0, colour);
    face.setColorAt(1, scaled(colour, 0.7));
    painter.setBrush(face);
    painter.drawRect(front);
}

void drawCable(QPainter& painter, const QPainterPath& path, const QColor& colour, double width)
{
    painter.setBrush(Qt::NoBrush);
    // Three passes: a dark full-width underlay, the body at 60 % width, and a highlight at 20 %
    // shifted up and left toward the light. For width 3.2 these are 3.2, 1.92 and 0.64 pixels,
    // with the highlight offset by 0.48.
    painter.setPen(QPen(scaled(colour, 0.5), width, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
    painter.setPen(QPen(colour, width * 0.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
    painter.setPen(QPen(scaled(colour, 1.8), width * 0.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path.translated(-width * 0.15, -width * 0.15));
    painter.setPen(Qt::NoPen);
}

// A coil of wire wound along a line: loops drawn back to front.
void drawCoil(QPainter& painter, QPointF from, QPointF to, double radius, int turns,
              const QColor& colour)
{
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < turns; ++i) {
        // The first loop sits at from and the last at to; with 8 turns each step is a seventh of
        // the distance.
        const QPointF at = from + (to - from) * (double(i) / (turns - 1));
        painter.setPen(QPen(scaled(colour, 0.5), 2.2));
        // A narrow dark ellipse, 0.35 of the radius across, traces the whole loop before a lighter
        // arc is laid over it.
        painter.drawEllipse(at, radius * 0.35, radius);
        painter.setPen(QPen(scaled(colour, 1.3), 1.0));
        // Qt arc angles are in sixteenths of a degree counted counter-clockwise from three
        // o'clock, so this lights each loop from 90 to 210 degrees, its upper-left part.
        painter.drawArc(QRectF(at.x() - radius * 0.35, at.y() - radius, radius * 0.7, radius * 2),
                        90 * 16, 120 * 16);
    }
    painter.setPen(Qt::NoPen);
}

} // namespace

QImage paintCanister()
{
    QImage image = blackPicture(48, 48);
    QPainter painter(&image);
    prepare(painter);
    const QColor green(38, 150, 64);
    const QColor white(226, 230, 228);
    const QPointF base(21, 40);
    // Three bands of radius 12 stacked along the axis: green 0 to 10, white 10 to 20, green 20 to
    // 29. Each band paints its top cap, and the next band's outline covers it, so only the top
    // band's cap stays visible and only it is lightened.
    drawCylinder(painter, uprightSection(base, 12, 0, 10, green, green));
    drawCylinder(painter, uprightSection(base, 12, 10, 20, white, white));
    drawCylinder(painter, uprightSection(base, 12, 20, 29, green, scaled(green, 1.25)));
    // Green cross on the white band, facing the viewer.
    const QPointF band = base + QPointF(upright.x, upright.y) * 15.0 + QPointF(-1, 2);
    painter.setBrush(QColor(20, 130, 44));
    painter.drawRect(QRectF(band.x() - 1.5, band.y() - 4.5, 3, 9));
    painter.drawRect(QRectF(band.x() - 4.5, band.y() - 1.5, 9, 3));
    // A nozzle on the top.
    drawCylinder(painter,
                 uprightSection(base, 3.5, 29, 33, QColor(150, 154, 160), QColor(190, 194, 200)));

    QFont font("Liberation Sans");
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(60, 210, 90));
    // Right-aligned in an 18 x 13 box at the top right of the 48-pixel picture.
    painter.drawText(QRectF(30, 0, 18, 13), Qt::AlignRight | Qt::AlignVCenter, "Mg");
    return image;
}

QImage paintMedicineJar()
{
    QImage image = blackPicture(67, 68);
    QPainter painter(&image);
    prepare(painter);
    const QColor red(188, 28, 30);
    const QColor green(40, 150, 60);
    const QPointF base(33, 60);
    // The lid, radius 20.5 against the body's 19, is drawn after the body so its rim overhangs it.
    drawCylinder(painter, uprightSection(base, 19, 0, 36, red, red));
    drawCylinder(painter, uprightSection(base, 20.5, 36, 46, green, scaled(green, 1.2)));
    // The lid's ribs.
    painter.setPen(QPen(scaled(green, 0.55), 1));
    // 41 is the middle of the lid section from 36 to 46.
    const QPointF lid = base + QPointF(upright.x, upright.y) * 41.0;
    for (int i = -3; i <= 3; ++i)
        painter.drawLine(lid + QPointF(i * 5.0, -4), lid + QPointF(i * 5.2, 5));
    painter.setPen(Qt::NoPen);
    // A small white label on the front.
    const QRectF label(24, 30, 18, 13);
    painter.setBrush(QColor(240, 240, 236));
    painter.drawRoundedRect(label, 1.5, 1.5);
    painter.setBrush(QColor(190, 30, 30));
    painter.drawRect(QRectF(label.center().x() - 1, label.top() + 2, 2, 6));
    painter.drawRect(QRectF(label.center().x() - 3, label.top() + 4, 6, 2));
    painter.setBrush(QColor(150, 150, 150));
    // A thin grey line near the label's bottom edge, inset 3 pixels on each side.
    painter.drawRect(QRectF(label.left() + 3, label.bottom() - 3.5, label.width() - 6, 1));
    // The glass of the jar catches the light on its left.
    QLinearGradient shine(QPointF(17, 0), QPointF(23, 0));
    shine.setColorAt(0, QColor(255, 255, 255, 0));
    shine.setColorAt(0.5, QColor(255, 220, 220, 120));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setBrush(shine);
    painter.drawRect(QRectF(17, 26, 6, 26));
    return image;
}

QImage paintMachineParts()
{
    QImage image = blackPicture(67, 68);
    QPainter painter(&image);
    prepare(painter);
    const QColor steel(136, 142, 150);
    const QColor copper(196, 110, 52);
    const QColor darkSteel(84, 88, 96);

    // Back of the heap first.
    drawBlock(painter, QRectF(34, 16, 22, 16), QPointF(6, -5), QColor(92, 104, 78));
    // The axis has positive z, so its +1 end, pointing right and slightly up, is the one shown
    // capped.
    drawCylinder(painter, {QPointF(20, 26), normalised({0.9, -0.2, 0.38}), 7, 13, steel,
                           scaled(steel, 1.2)});
    QPainterPath cable;
    cable.moveTo(4, 44);
    cable.cubicTo(14, 20, 30, 60, 46, 36);
    cable.cubicTo(54, 26, 60, 40, 64, 30);
    drawCable(painter, cable, QColor(170, 40, 36), 3.2);
    drawCoil(painter, QPointF(10, 46), QPointF(30, 42), 7, 8, copper);
    drawBlock(painter, QRectF(38, 40, 16, 12), QPointF(5, -4), darkSteel);
    // This axis points left with positive z, so the left end is the capped one.
    drawCylinder(painter, {QPointF(30, 54), normalised({-0.95, 0.1, 0.3}), 5.5, 14,
                           QColor(170, 126, 60), QColor(200, 160, 90)});
    QPainterPath wire;
    wire.moveTo(48, 62);
    wire.cubicTo(56, 50, 44, 46, 60, 44);
    drawCable(painter, wire, QColor(50, 90, 170), 2.2);
    drawCylinder(painter, {QPointF(52, 58), normalised({0.1, -0.9, 0.42}), 6, 5, steel,
                           scaled(steel, 1.25)});
    return image;
}

QImage paintRingDevice()
{
    QImage image = blackPicture(67, 68);
    QPainter painter(&image);
    prepare(painter);
    const QPointF centre(33.5, 34);
    const QColor metal(120, 126, 140);
    // The radii step by 7, and each disc covers the middle of the one before it, so each ring is
    // the 7-pixel band that the next smaller disc leaves visible. Even indices are metal and odd
    // ones dark.
    const double radii[] = {31, 24, 17, 10};
    for (std::size_t i = 0; i < std::size(radii); ++i) {
        const double r = radii[i];
        QLinearGradient shade(centre - QPointF(r, r), centre + QPointF(r, r));
        const QColor base = i % 2 == 0 ? metal : QColor(46, 52, 66);
        shade.setColorAt(0, scaled(base, 1.6));
        shade.setColorAt(0.5, base);
        shade.setColorAt(1, scaled(base, 0.4));
        painter.setBrush(shade);
        painter.drawEllipse(centre, r, r);
        // The groove between two rings.
        painter.setBrush(QColor(8, 10, 14));
        // A dark disc 3.2 inside the edge, then the shaded disc again 4.2 inside, leave a
        // one-pixel dark groove. For the outer ring it runs from radius 27.8 to 26.8.
        painter.drawEllipse(centre, r - 3.2, r - 3.2);
        painter.setBrush(shade);
        painter.drawEllipse(centre, r - 4.2, r - 4.2);
    }
    const QColor cyan(40, 230, 240);
    for (int i = 0; i < 8; ++i) {
        // The pi/8 offset puts the eight glows halfway between the axes, and at distance 27.5 they
        // sit in the outer ring's groove.
        const double angle = i * std::numbers::pi / 4 + std::numbers::pi / 8;
        drawGlow(painter, centre + QPointF(std::cos(angle), std::sin(angle)) * 27.5, 4.5, cyan);
    }
    for (int i = 0; i < 4; ++i) {
        // On the axes at 13.5, inside the groove of the radius-17 ring, which runs from 13.8 to
        // 12.8.
        const double angle = i * std::numbers::pi / 2;
        drawGlow(painter, centre + QPointF(std::cos(angle), std::sin(angle)) * 13.5, 3.5, cyan);
    }
    drawGlow(painter, centre, 9, cyan);
    return image;
}

} // namespace rescalo

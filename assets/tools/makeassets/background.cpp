/*
 * Paints the 480 by 360 window background: a plated wall, a round radar screen, a status display,
 * machinery around the pack, a console and a floor with slot panels. paintBackground draws these
 * layers in a fixed order, each over the ones before it. The constants at the top fix where the
 * window's controls will sit. After painting ends, a hashed grain is added pixel by pixel, so
 * every run gives the same image.
 */
#include "artwork.h"
#include "solids.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace rescalo
{

namespace
{

// Where the window's controls lie over the picture.
const QPointF screenCentre(86, 73);
// Radius of the green glass. The bezel, rivet ring and light spill are all derived from it.
constexpr double screenRadius = 57;
const QRectF statusLine(293, 76, 158, 37);
const QRectF packPlace(55, 153, 69, 70);
// The left edges of the three slot openings, used by drawFloorAndPanels.
const double slotLefts[] = {15, 114, 220};
constexpr double slotTop = 299;

const QColor wall(34, 36, 44);

// A repeatable grain so that the large surfaces are not flat.
std::uint32_t hash(std::uint32_t x, std::uint32_t y)
{
    // Multiplies and shifts so that nearby pixels get unrelated values, while the same x and y
    // always give the same value.
    std::uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

void addGrain(QImage& image, int strength)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The modulus gives 2 * strength + 1 values, shifted down by strength. With strength 3
            // that is 0 to 6 minus 3, so -3 to 3 added to each channel, then clamped to 0 to 255.
            const int delta =
                int(hash(std::uint32_t(x), std::uint32_t(y)) % unsigned(2 * strength + 1)) -
                strength;
            const auto channel = [delta](int c) { return std::clamp(c + delta, 0, 255); };
            line[x] =
                qRgb(channel(qRed(line[x])), channel(qGreen(line[x])), channel(qBlue(line[x])));
        }
    }
}

void drawBevelledPlate(QPainter& painter, const QRectF& plate, const QColor& colour)
{
    // The face shades top to bottom, from the colour scaled by 1.15 down to 0.8.
    QLinearGradient face(plate.topLeft(), plate.bottomLeft());
    face.setColorAt(0, scaled(colour, 1.15));
    face.setColorAt(1, scaled(colour, 0.8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(face);
    painter.drawRect(plate);
    painter.setPen(QPen(scaled(colour, 1.7), 1));
    // Half-pixel offsets put the one-pixel edge lines on pixel centres, so antialiasing keeps them
    // sharp. The top and left edges are light and the bottom and right dark, for light from the
    // upper left.
    painter.drawLine(plate.topLeft() + QPointF(0.5, 0.5), plate.topRight() + QPointF(-0.5, 0.5));
    painter.drawLine(plate.topLeft() + QPointF(0.5, 0.5), plate.bottomLeft() + QPointF(0.5, -0.5));
    painter.setPen(QPen(scaled(colour, 0.45), 1));
    painter.drawLine(plate.bottomLeft() + QPointF(0.5, -0.5),
                     plate.bottomRight() + QPointF(-0.5, -0.5));
    painter.drawLine(plate.topRight() + QPointF(-0.5, 0.5),
                     plate.bottomRight() + QPointF(-0.5, -0.5));
    // Callers draw filled shapes without outlines after this, so the pen is reset.
    painter.setPen(Qt::NoPen);
}

void drawRivet(QPainter& painter, QPointF at)
{
    // The gradient centre sits up and left of the head, so the bright side matches the plates'
    // light.
    QRadialGradient head(at - QPointF(0.6, 0.6), 1.8);
    head.setColorAt(0, QColor(150, 154, 166));
    head.setColorAt(1, QColor(30, 32, 38));
    painter.setBrush(head);
    painter.drawEllipse(at, 1.5, 1.5);
}

void drawWall(QPainter& painter)
{
    // Fills the whole image first, so no uninitialised RGB32 pixels remain anywhere.
    QLinearGradient dim(0, 0, 0, 360);
    dim.setColorAt(0, scaled(wall, 0.8));
    dim.setColorAt(0.45, wall);
    dim.setColorAt(1, scaled(wall, 0.45));
    painter.fillRect(QRectF(0, 0, 480, 360), dim);
    // Eight 60-pixel columns span the 480 width and six 46-pixel rows reach y = 276. Each plate is
    // 2 pixels smaller than its cell, which leaves dark seams.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column) {
            const QRectF plate(column * 60 + 1, row * 46 + 1, 58, 44);
            // (row * 3 + column * 5) % 4 picks one of four shades from 0.82 to 1.06. Lower rows
            // are darkened by 7% a row: row 1, column 2 gives 0.90 * 0.93 = 0.837.
            const double shade = 0.82 + 0.08 * double((row * 3 + column * 5) % 4);
            drawBevelledPlate(painter, plate, scaled(wall, shade * (1.0 - row * 0.07)));
            for (QPointF corner :
                 {plate.topLeft() + QPointF(4, 4), plate.topRight() + QPointF(-4, 4),
                  plate.bottomLeft() + QPointF(4, -4), plate.bottomRight() + QPointF(-4, -4)})
                drawRivet(painter, corner);
        }
    // Pipes along the ceiling and down the right wall.
    const auto pipe = [&painter](QRectF box, bool vertical, QColor colour) {
        // The gradient runs across the pipe: along x for vertical pipes and along y for horizontal
        // ones, so each looks rounded across its width.
        QLinearGradient shade(box.topLeft(), vertical ? box.topRight() : box.bottomLeft());
        shade.setStops(roundBodyStops(colour));
        painter.setBrush(shade);
        painter.drawRect(box);
    };
    pipe(QRectF(150, 8, 330, 9), false, QColor(80, 84, 96));
    pipe(QRectF(150, 22, 130, 6), false, QColor(110, 70, 40));
    pipe(QRectF(466, 17, 9, 250), true, QColor(80, 84, 96));
    for (double x : {190.0, 260.0, 330.0, 400.0})
        pipe(QRectF(x, 5, 5, 15), true, QColor(60, 62, 70));
}

void drawRoundScreen(QPainter& painter)
{
    // Soft green light that the screen throws on the wall around it.
    QRadialGradient spill(screenCentre, screenRadius * 1.9);
    // The spill fades to full transparency at 1.9 times the screen radius, so its edge blends into
    // the wall.
    spill.setColorAt(0, QColor(30, 120, 60, 90));
    spill.setColorAt(1, QColor(30, 120, 60, 0));
    painter.setBrush(spill);
    painter.drawEllipse(screenCentre, screenRadius * 1.9, screenRadius * 1.9);

    // Layers from the outside in: a bezel of radius 65, an inner ring of 60 and glass of 57. The
    // rivets at 62.5 fall between the bezel and the inner ring.
    QLinearGradient bezel(screenCentre - QPointF(66, 66), screenCentre + QPointF(66, 66));
    bezel.setColorAt(0, QColor(150, 156, 170));
    bezel.setColorAt(0.5, QColor(70, 74, 86));
    bezel.setColorAt(1, QColor(24, 26, 32));
    painter.setBrush(bezel);
    painter.drawEllipse(screenCentre, screenRadius + 8, screenRadius + 8);
    QLinearGradient inner(screenCentre + QPointF(60, 60), screenCentre - QPointF(60, 60));
    inner.setColorAt(0, QColor(120, 126, 140));
    inner.setColorAt(1, QColor(20, 22, 28));
    painter.setBrush(inner);
    painter.drawEllipse(screenCentre, screenRadius + 3, screenRadius + 3);
    for (int i = 0; i < 12; ++i) {
        // Twelve rivets, one every pi / 6, which is 30 degrees.
        const double angle = i * std::numbers::pi / 6;
        drawRivet(painter,
                  screenCentre + QPointF(std::cos(angle), std::sin(angle)) * (screenRadius + 5.5));
    }

    QRadialGradient glass(screenCentre, screenRadius);
    glass.setColorAt(0, QColor(22, 92, 44));
    glass.setColorAt(0.7, QColor(10, 56, 26));
    glass.setColorAt(1, QColor(3, 22, 10));
    painter.setBrush(glass);
    painter.drawEllipse(screenCentre, screenRadius, screenRadius);

    // Target rings and cross hairs, faint, as on a radar.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(60, 190, 100, 70), 1));
    // The rings at 18, 34 and 50 stay inside the glass radius of 57, and the cross hairs stop 3
    // pixels short of the rim.
    for (double r : {18.0, 34.0, 50.0})
        painter.drawEllipse(screenCentre, r, r);
    painter.drawLine(screenCentre - QPointF(screenRadius - 3, 0),
                     screenCentre + QPointF(screenRadius - 3, 0));
    painter.drawLine(screenCentre - QPointF(0, screenRadius - 3),
                     screenCentre + QPointF(0, screenRadius - 3));
    painter.setPen(Qt::NoPen);

    // Echoes on the screen.
    for (QPointF blip : {QPointF(24, -17), QPointF(-30, 12), QPointF(9, 36)}) {
        // Each echo has a white core fading through green to transparent at radius 4.
        QRadialGradient echo(screenCentre + blip, 4);
        echo.setColorAt(0, QColor(190, 255, 200));
        echo.setColorAt(0.4, QColor(70, 220, 110, 200));
        echo.setColorAt(1, QColor(70, 220, 110, 0));
        painter.setBrush(echo);
        painter.drawEllipse(screenCentre + blip, 4, 4);
    }

    // Reflection of the room on the glass.
    QPainterPath shine;
    // The highlight ellipse sits up and left of the centre, and its gradient fades from the top
    // downward.
    shine.addEllipse(screenCentre + QPointF(-14, -22), 34, 20);
    QLinearGradient gloss(screenCentre + QPointF(-14, -42), screenCentre + QPointF(-14, -2));
    gloss.setColorAt(0, QColor(220, 255, 230, 70));
    gloss.setColorAt(1, QColor(220, 255, 230, 0));
    painter.setBrush(gloss);
    painter.drawPath(shine);
}

void drawStatusDisplay(QPainter& painter)
{
    // The purple frame reaches 10 pixels past the text line on the sides and 9 pixels above and
    // below. The glass inside keeps a margin of 4 and 3.
    const QRectF frame = statusLine.adjusted(-10, -9, 10, 9);
    QLinearGradient purple(frame.topLeft(), frame.bottomLeft());
    purple.setColorAt(0, QColor(140, 70, 170));
    purple.setColorAt(0.5, QColor(88, 36, 112));
    purple.setColorAt(1, QColor(44, 16, 60));
    painter.setBrush(purple);
    painter.drawRoundedRect(frame, 5, 5);
    painter.setPen(QPen(QColor(190, 130, 220), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.setPen(Qt::NoPen);
    for (QPointF at : {frame.topLeft() + QPointF(5, 5), frame.topRight() + QPointF(-5, 5),
                       frame.bottomLeft() + QPointF(5, -5), frame.bottomRight() + QPointF(-5, -5)})
        drawRivet(painter, at);

    const QRectF glass = statusLine.adjusted(-4, -3, 4, 3);
    painter.setBrush(QColor(20, 8, 28));
    // A rectangle one pixel larger than the glass is drawn first, which leaves a dark border
    // around it.
    painter.drawRect(glass.adjusted(-1, -1, 1, 1));
    QLinearGradient green(glass.topLeft(), glass.bottomLeft());
    green.setColorAt(0, QColor(10, 54, 30));
    green.setColorAt(1, QColor(4, 30, 16));
    painter.setBrush(green);
    painter.drawRect(glass);
    // Scan lines of the display.
    for (double y = glass.top() + 1; y < glass.bottom(); y += 3)
        painter.fillRect(QRectF(glass.left(), y, glass.width(), 1), QColor(0, 0, 0, 40));
}

void drawStencil(QPainter& painter, const QRectF& box, const QString& text, QColor paint)
{
    QFont font("Liberation Sans");
    font.setBold(true);
    // The pixel size equals the box height, so the letters roughly fill the box before centring.
    font.setPixelSize(int(box.height()));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    QPainterPath letters;
    letters.addText(0, 0, font, text);
    const QRectF bounds = letters.boundingRect();
    // The text is first laid out at the origin, then moved so that its bounding box centre lands
    // on the box centre.
    letters.translate(box.center() - bounds.center());
    // Stencil bridges: the paint never crosses the thin bands the stencil's ties left.
    QPainterPath ties;
    // A 1.4-pixel band through the box's vertical centre is cut out of every letter.
    ties.addRect(QRectF(box.left(), box.center().y() - 0.7, box.width(), 1.4));
    letters = letters.subtracted(ties);
    painter.setBrush(paint);
    painter.drawPath(letters);
}

void drawGauge(QPainter& painter, QPointF centre, double radius)
{
    painter.setBrush(QColor(150, 154, 164));
    painter.drawEllipse(centre, radius + 1.5, radius + 1.5);
    QRadialGradient face(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    face.setColorAt(0, QColor(236, 232, 214));
    face.setColorAt(1, QColor(150, 146, 128));
    painter.setBrush(face);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(40, 40, 40), 0.8));
    // Nine tick marks sweep 270 degrees from 0.75 pi to 2.25 pi, 33.75 degrees apart. Qt's y axis
    // points down, so the sweep runs clockwise on screen.
    for (int i = 0; i <= 8; ++i) {
        const double angle = std::numbers::pi * (0.75 + i * 1.5 / 8);
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * radius * 0.72, centre + direction * radius * 0.92);
    }
    painter.setPen(QPen(QColor(190, 30, 20), 1.2, Qt::SolidLine, Qt::RoundCap));
    // 1.9 pi lies (1.9 - 0.75) / 1.5, about 77%, of the way along the scale.
    const double needle = std::numbers::pi * 1.9;
    painter.drawLine(centre, centre + QPointF(std::cos(needle), std::sin(needle)) * radius * 0.8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 30));
    painter.drawEllipse(centre, 1.3, 1.3);
}

void drawVent(QPainter& painter, const QRectF& box)
{
    drawBevelledPlate(painter, box, QColor(40, 42, 50));
    // Slots are 6 pixels apart from 5 below the top until 4 above the bottom. The 62-pixel vent at
    // y 40 gets slots at 45, 51 and so on up to 93, which is nine slots. Each is a 3-pixel dark
    // gap with a 1-pixel light lip under it.
    for (double y = box.top() + 5; y < box.bottom() - 4; y += 6) {
        const QRectF slot(box.left() + 6, y, box.width() - 12, 3);
        painter.fillRect(slot, QColor(8, 8, 10));
        painter.fillRect(QRectF(slot.left(), slot.bottom(), slot.width(), 1), QColor(70, 74, 86));
    }
}

void drawMachinery(QPainter& painter)
{
    // Housing behind the pack, dark steel with vents.
    const QRectF housing(10, 128, 170, 138);
    drawBevelledPlate(painter, housing, QColor(46, 50, 60));
    for (int i = 0; i < 7; ++i)
        painter.fillRect(QRectF(18, 138 + i * 7, 26, 3), QColor(14, 15, 18));
    for (int i = 0; i < 7; ++i)
        painter.fillRect(QRectF(140, 138 + i * 7, 32, 3), QColor(14, 15, 18));
    // Warning stripes along its top edge.
    painter.save();
    // The clip keeps the slanted stripes inside the top 6 pixels of the housing. It is restored
    // afterwards so later drawing is not clipped.
    painter.setClipRect(QRectF(10, 128, 170, 6));
    // Starting at -2 lets the slanted stripes cover the housing's left edge. Stripes past x = 180
    // are clipped away.
    for (int i = -2; i < 30; ++i) {
        painter.setBrush(i % 2 == 0 ? QColor(170, 140, 30) : QColor(20, 20, 20));
        painter.drawPolygon(QPolygonF({QPointF(10 + i * 8, 134), QPointF(16 + i * 8, 128),
                                       QPointF(24 + i * 8, 128), QPointF(18 + i * 8, 134)}));
    }
    painter.restore();

    // The alcove the pack stands in, its back in deep shadow.
    const QRectF alcove = packPlace.adjusted(-10, -10, 10, 4);
    painter.setBrush(QColor(58, 62, 74));
    painter.drawRoundedRect(alcove.adjusted(-2, -2, 2, 0), 4, 4);
    QLinearGradient recess(alcove.topLeft(), alcove.bottomLeft());
    recess.setColorAt(0, QColor(4, 4, 6));
    recess.setColorAt(1, QColor(16, 17, 22));
    painter.setBrush(recess);
    painter.drawRoundedRect(alcove, 3, 3);

    // Light from above on the pedestal and the pack.
    QRadialGradient spot(packPlace.center() + QPointF(0, 10), 80);
    spot.setColorAt(0, QColor(200, 200, 170, 60));
    spot.setColorAt(1, QColor(200, 200, 170, 0));
    painter.setBrush(spot);
    painter.drawEllipse(packPlace.center() + QPointF(0, 10), 80, 80);

    // Pedestal under the pack: a round top plate on a column.
    const double middle = packPlace.center().x();
    const double top = packPlace.bottom() + 2;
    // The column is drawn before the top plate, so the plate covers the column's upper end.
    drawCylinder(painter, {QPointF(middle, top + 20), normalised({0, -0.97, 0.25}), 26, 12,
                           QColor(80, 84, 96), QColor(90, 94, 106)});
    drawCylinder(painter, {QPointF(middle, top + 5), normalised({0, -0.97, 0.25}), 44, 3,
                           QColor(110, 114, 128), QColor(120, 124, 138)});
    // Glow ring on the plate's rim.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(60, 200, 220, 150), 1.2));
    // The ring sits just below the plate's top so it reads as light on the rim.
    painter.drawEllipse(QPointF(middle, top + 2.2), 40, 9.5);
    painter.setPen(Qt::NoPen);

    // Tank and pipes beside it.
    drawCylinder(painter, {QPointF(160, 210), normalised({0, -0.98, 0.2}), 17, 42,
                           QColor(90, 70, 50), QColor(110, 90, 70)});
    drawGauge(painter, QPointF(160, 200), 10);
    drawCylinder(painter, {QPointF(22, 205), normalised({0, -0.99, 0.12}), 6, 58,
                           QColor(86, 90, 104), QColor(96, 100, 114)});
    drawCylinder(painter, {QPointF(34, 215), normalised({0, -0.99, 0.12}), 4, 48,
                           QColor(120, 76, 40), QColor(140, 96, 60)});

    // Indicator lamps.
    for (int i = 0; i < 3; ++i) {
        const QColor lamp =
            i == 0 ? QColor(220, 60, 40) : (i == 1 ? QColor(230, 190, 40) : QColor(60, 220, 90));
        // Three lamps at x 20, 30 and 40: red, amber and green.
        QRadialGradient glow(QPointF(20 + i * 10, 250), 5);
        glow.setColorAt(0, Qt::white);
        glow.setColorAt(0.35, lamp);
        glow.setColorAt(1, QColor(lamp.red(), lamp.green(), lamp.blue(), 0));
        painter.setBrush(glow);
        painter.drawEllipse(QPointF(20 + i * 10, 250), 5, 5);
    }
    drawStencil(painter, QRectF(60, 251, 80, 12), "RESCALO", QColor(200, 180, 110, 210));
}

void drawConsole(QPainter& painter)
{
    // Right-hand console with the game's name stencilled on it.
    const QRectF console(292, 206, 168, 60);
    drawBevelledPlate(painter, console, QColor(52, 48, 62));
    drawStencil(painter, QRectF(302, 214, 148, 22), "ZORVATH", QColor(210, 190, 120, 210));
    for (int i = 0; i < 12; ++i) {
        // Every fifth key, i = 0, 5 and 10, is red.
        const QColor key = i % 5 == 0 ? QColor(180, 60, 50) : QColor(70, 110, 150);
        painter.setBrush(key);
        painter.drawRoundedRect(QRectF(304 + i * 12.5, 244, 9, 6), 1.5, 1.5);
        painter.setBrush(scaled(key, 1.5));
        // A lighter strip along each key's top edge gives it a highlight.
        painter.drawRect(QRectF(305 + i * 12.5, 244.5, 7, 1.2));
    }
    // A recess under the command that appears after the drop.
    drawBevelledPlate(painter, QRectF(300, 179, 169, 23), QColor(24, 24, 30));
    // And one beside it for the pack number.
    drawBevelledPlate(painter, QRectF(219, 150, 54, 27), QColor(24, 26, 30));
}

void drawFloorAndPanels(QPainter& painter)
{
    QLinearGradient floor(0, 266, 0, 360);
    floor.setColorAt(0, QColor(26, 26, 30));
    floor.setColorAt(1, QColor(8, 8, 10));
    // The floor starts at y = 266, where the housing and the console both end.
    painter.fillRect(QRectF(0, 266, 480, 94), floor);
    painter.fillRect(QRectF(0, 266, 480, 2), QColor(70, 72, 82));
    // Panels under the three slots.
    for (double left : slotLefts) {
        // Each panel reaches 10 pixels left of its slot and 6 pixels above it. The dark opening is
        // 52 by 54 and starts 2 pixels left of the slot.
        const QRectF panel(left - 10, slotTop - 6, 68, 66);
        drawBevelledPlate(painter, panel, QColor(30, 32, 38));
        painter.setBrush(QColor(6, 6, 8));
        painter.drawRect(QRectF(left - 2, slotTop, 52, 54));
        for (QPointF at :
             {panel.bottomLeft() + QPointF(4, -4), panel.bottomRight() + QPointF(-4, -4)})
            drawRivet(painter, at);
    }
    // A panel for the exit command.
    drawBevelledPlate(painter, QRectF(396, 312, 80, 28), QColor(30, 32, 38));
    painter.fillRect(QRectF(400, 316, 72, 20), QColor(10, 10, 12));
    // Cables running along the floor between the panels.
    painter.setBrush(Qt::NoBrush);
    // The cable is stroked with a pen and no brush, and the pen is cleared afterwards for the
    // filled shapes that follow.
    painter.setPen(QPen(QColor(16, 16, 18), 3));
    QPainterPath cable;
    cable.moveTo(290, 350);
    cable.cubicTo(330, 330, 360, 356, 396, 332);
    painter.drawPath(cable);
    painter.setPen(Qt::NoPen);
}

} // namespace

QImage paintBackground()
{
    QImage image(480, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The order matters because each layer paints over the ones before it. The floor and panels
    // come last, over the lower wall plates.
    drawWall(painter);
    drawRoundScreen(painter);
    drawVent(painter, QRectF(194, 40, 78, 62));
    drawGauge(painter, QPointF(212, 124), 9);
    drawGauge(painter, QPointF(242, 124), 9);
    drawStatusDisplay(painter);
    drawMachinery(painter);
    drawConsole(painter);
    drawFloorAndPanels(painter);
    // The painter is ended before addGrain writes scan lines directly, so the grain applies to the
    // finished picture.
    painter.end();
    addGrain(image, 3);
    return image;
}

} // namespace rescalo

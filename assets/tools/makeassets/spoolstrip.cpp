#include "artwork.h"
#include "solids.h"

#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

namespace rescalo
{

namespace
{

struct SpoolPose {
    double screenDegrees; // where the open end points on the picture, counterclockwise
    double towardViewer;  // z of the axis
    double rise;          // height of the centre above the cell's middle
};

// Cell by cell: tilted and rising, then the open end turns to the viewer, faces it, and the
// spool turns away until it lies on its side.
constexpr std::array<SpoolPose, 9> poses{{
    {14, 0.16, -6},
    {28, 0.22, 0},
    {44, 0.28, 6},
    {58, 0.48, 8},
    {66, 0.72, 8},
    {72, 0.9, 6},
    {100, 0.95, 4},
    {150, 0.55, 0},
    {178, 0.16, -6},
}};

const QColor bronze(176, 112, 44);
const QColor rimBlue(44, 84, 196);
const QColor ground(7, 7, 9);

constexpr double bodyRadius = 21;
constexpr double bodyHalfLength = 40;
constexpr double rimRadius = 29;
constexpr double rimHalfThickness = 5.5;
constexpr double holeRadius = 12;

Cylinder rim(QPointF centre, Vector3 axis, int end)
{
    const double offset = (bodyHalfLength + rimHalfThickness) * end;
    return {centre + QPointF(axis.x, axis.y) * offset,
            axis,
            rimRadius,
            rimHalfThickness,
            rimBlue,
            scaled(rimBlue, 1.15)};
}

void drawOpenEnd(QPainter& painter, const Cylinder& nearRim)
{
    const int end = nearEnd(nearRim);
    // A turned groove on the face of the rim, and its bright outer edge.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(scaled(rimBlue, 0.55), 1.0));
    painter.drawPath(capEllipse(nearRim, end, rimRadius - 5));
    painter.setPen(QPen(scaled(rimBlue, 1.7), 0.8));
    painter.drawPath(capEllipse(nearRim, end, rimRadius - 0.5));
    painter.setPen(Qt::NoPen);
    const QPainterPath hole = capEllipse(nearRim, end, holeRadius);
    const QRectF box = hole.boundingRect();
    QRadialGradient depth(box.center(), std::max(box.width(), box.height()) * 0.6);
    depth.setColorAt(0.0, QColor(4, 3, 2));
    depth.setColorAt(0.7, QColor(20, 12, 6));
    depth.setColorAt(1.0, QColor(70, 44, 18));
    painter.setBrush(depth);
    painter.drawPath(hole);
    // The inside wall of the tube shows as a bronze crescent, lit from the far side.
    painter.save();
    painter.setClipPath(hole);
    const QPointF inward = QPointF(nearRim.axis.x, nearRim.axis.y) * (-end * 16.0);
    painter.setBrush(scaled(bronze, 0.55));
    painter.drawPath(hole);
    painter.setBrush(QColor(6, 4, 3));
    painter.drawPath(hole.translated(inward));
    painter.restore();
    // A thin bright lip where the light catches the rim of the hole.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(scaled(rimBlue, 1.9), 1.0));
    painter.drawPath(hole);
    painter.setPen(Qt::NoPen);
}

// Thread wound on the body: rings around the axis, drawn where they face the viewer.
void drawWindings(QPainter& painter, const Cylinder& body)
{
    const Vector3& a = body.axis;
    const Vector3 u = std::hypot(a.x, a.y) < 1e-3 ? Vector3{1, 0, 0} : normalised({a.y, -a.x, 0});
    const Vector3 v{a.y * u.z - a.z * u.y, a.z * u.x - a.x * u.z, a.x * u.y - a.y * u.x};
    const QPen groove(QColor(60, 34, 10, 150), 0.8);
    const QPen shine(QColor(255, 214, 150, 70), 0.6);
    for (double t = -body.halfLength + 2.5; t < body.halfLength - 1.5; t += 2.6) {
        const QPointF ringCentre = body.centre + QPointF(a.x, a.y) * t;
        QPolygonF visible;
        const auto flush = [&] {
            if (visible.size() > 1) {
                painter.setPen(groove);
                painter.drawPolyline(visible);
                painter.setPen(shine);
                painter.drawPolyline(visible.translated(QPointF(a.x, a.y) * 0.9));
            }
            visible.clear();
        };
        for (int step = 0; step <= 96; ++step) {
            const double angle = step * 2 * std::numbers::pi / 96;
            const double c = std::cos(angle);
            const double s = std::sin(angle);
            const Vector3 normal{c * u.x + s * v.x, c * u.y + s * v.y, c * u.z + s * v.z};
            if (normal.z > 0.05)
                visible << ringCentre + QPointF(normal.x, normal.y) * body.radius;
            else
                flush();
        }
        flush();
    }
    painter.setPen(Qt::NoPen);
}

void paintSpool(QPainter& painter, const SpoolPose& pose, QPointF cellCentre)
{
    const double radians = pose.screenDegrees * std::numbers::pi / 180.0;
    const double flat = std::sqrt(std::max(0.0, 1.0 - pose.towardViewer * pose.towardViewer));
    const Vector3 axis =
        normalised({std::cos(radians) * flat + 1e-4, -std::sin(radians) * flat, pose.towardViewer});
    const QPointF centre = cellCentre - QPointF(0, pose.rise);

    // A soft glow on the ground under the spool keeps it from floating in nothing.
    QRadialGradient shadow(cellCentre + QPointF(0, 46), 70);
    shadow.setColorAt(0.0, QColor(34, 30, 26));
    shadow.setColorAt(1.0, ground);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(cellCentre + QPointF(0, 46), 70, 14);

    const Cylinder body{centre, axis, bodyRadius, bodyHalfLength, bronze, scaled(bronze, 0.8)};
    const int front = nearEnd(body);
    drawCylinder(painter, rim(centre, axis, -front));
    drawCylinder(painter, body);
    drawWindings(painter, body);
    const Cylinder frontRim = rim(centre, axis, front);
    drawCylinder(painter, frontRim);
    drawOpenEnd(painter, frontRim);
}

} // namespace

QImage paintSpoolStrip()
{
    QImage strip(stripCellWidth * 3, stripCellHeight * 3, QImage::Format_RGB32);
    strip.fill(ground);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int cell = 0; cell < 9; ++cell) {
        const QRectF box((cell % 3) * stripCellWidth, (cell / 3) * stripCellHeight, stripCellWidth,
                         stripCellHeight);
        painter.save();
        painter.setClipRect(box);
        // The window cuts off the cell's leftmost 17 pixels: centre on what stays visible.
        paintSpool(painter, poses[std::size_t(cell)], box.center() + QPointF(8, 0));
        painter.restore();
    }
    return strip;
}

} // namespace rescalo

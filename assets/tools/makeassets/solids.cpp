/*
 * Works out and shades the outline of a cylinder seen in orthographic view. The axis's x and y
 * give the direction of its length on the picture, and its z gives how much the round ends are
 * flattened. acrossAxis returns the unit perpendicular toward the upper-left light, which orients
 * both the side gradient and the end ellipses. drawCylinder fills the outline with a gradient
 * across the axis, then paints the end facing the viewer on top of it, using nearEnd, capCentre
 * and capEllipse.
 */
#include "solids.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rescalo
{

namespace
{

// Unit vector across the projected axis, pointing toward the light (up and left).
QPointF acrossAxis(const Vector3& axis)
{
    // An axis pointing straight at the viewer has no projected direction, so a fixed up-left
    // diagonal is used.
    const double length = std::hypot(axis.x, axis.y);
    if (length < 1e-6)
        return {-std::sqrt(0.5), -std::sqrt(0.5)};
    QPointF across(-axis.y / length, axis.x / length);
    // Of the two perpendiculars, keeps the one whose x + y is not positive, toward the upper left.
    // For the upright axis (0, -0.94) the first is (1, 0), which flips to (-1, 0).
    if (across.x() + across.y() > 0)
        across = -across;
    return across;
}

} // namespace

Vector3 normalised(Vector3 v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

QColor scaled(const QColor& colour, double factor)
{
    const auto channel = [factor](int c) {
        // Each channel is rounded, then clamped. Alpha is not carried, so the result is opaque.
        // Green (46, 140, 58) at 1.7 gives (78, 238, 99).
        return std::clamp(int(std::lround(c * factor)), 0, 255);
    };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
}

QGradientStops roundBodyStops(const QColor& base)
{
    return {{0.0, scaled(base, 0.35)}, {0.22, scaled(base, 1.05)}, {0.34, scaled(base, 1.6)},
            {0.46, scaled(base, 1.0)}, {0.8, scaled(base, 0.55)},  {1.0, scaled(base, 0.22)}};
}

QPointF capCentre(const Cylinder& cylinder, int end)
{
    return cylinder.centre +
           QPointF(cylinder.axis.x, cylinder.axis.y) * (cylinder.halfLength * end);
}

int nearEnd(const Cylinder& cylinder)
{
    // An axis lying in the picture plane, with z = 0, counts its +1 end as near.
    return cylinder.axis.z >= 0 ? 1 : -1;
}

QPainterPath capEllipse(const Cylinder& cylinder, int end, double radius)
{
    const QPointF across = acrossAxis(cylinder.axis);
    const double degrees = std::atan2(across.y(), across.x()) * 180.0 / std::numbers::pi;
    QPainterPath ellipse;
    // A round end seen along a unit axis is flattened by abs(z); the 0.02 floor keeps the ellipse
    // from collapsing when the axis lies flat. A radius-12 end on the upright axis, z near 0.34,
    // is 24 pixels across and about 8 high.
    const double flat = std::max(std::abs(cylinder.axis.z), 0.02);
    ellipse.addEllipse(QPointF(0, 0), radius, radius * flat);
    QTransform transform;
    const QPointF centre = capCentre(cylinder, end);
    transform.translate(centre.x(), centre.y());
    // Rotating by the angle of the perpendicular lays the ellipse's long axis across the cylinder.
    transform.rotate(degrees);
    return transform.map(ellipse);
}

QPainterPath cylinderOutline(const Cylinder& cylinder)
{
    const QPointF across = acrossAxis(cylinder.axis) * cylinder.radius;
    const QPointF a = capCentre(cylinder, 1);
    const QPointF b = capCentre(cylinder, -1);
    QPainterPath side;
    // A rectangle between the two end centres, widened by the radius on each side.
    side.addPolygon(QPolygonF({a + across, b + across, b - across, a - across, a + across}));
    // A union, not added subpaths: the ellipses wind the other way round and would cut holes.
    return side.united(capEllipse(cylinder, 1, cylinder.radius))
        .united(capEllipse(cylinder, -1, cylinder.radius));
}

void drawCylinder(QPainter& painter, const Cylinder& cylinder)
{
    const QPointF across = acrossAxis(cylinder.axis) * cylinder.radius;
    QLinearGradient side(cylinder.centre - across, cylinder.centre + across);
    QGradientStops stops = roundBodyStops(cylinder.body);
    // Stops must stay in ascending order, so the list is reversed and each position mirrored. The
    // brightest stop moves from 0.34 to 0.66, toward the lit side at centre + across, and the
    // darkest rim, at 0.22 of the colour, lands on the shaded side.
    std::reverse(stops.begin(), stops.end());
    for (auto& stop : stops)
        stop.first = 1.0 - stop.first;
    side.setStops(stops);
    painter.setPen(Qt::NoPen);
    painter.setBrush(side);
    painter.drawPath(cylinderOutline(cylinder));

    const int end = nearEnd(cylinder);
    const QPainterPath face = capEllipse(cylinder, end, cylinder.radius);
    const QRectF box = face.boundingRect();
    // The highlight centre lies 35 % across and 30 % down the end's bounding box, up and left
    // toward the light, with a radius of 0.8 times its larger side.
    QRadialGradient light(box.topLeft() + QPointF(box.width() * 0.35, box.height() * 0.3),
                          std::max(box.width(), box.height()) * 0.8);
    light.setColorAt(0.0, scaled(cylinder.cap, 1.5));
    light.setColorAt(0.5, cylinder.cap);
    light.setColorAt(1.0, scaled(cylinder.cap, 0.5));
    painter.setBrush(light);
    painter.drawPath(face);
}

} // namespace rescalo

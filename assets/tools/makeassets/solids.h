#pragma once

// Shaded solids drawn in orthographic view, shared by the pictures: x runs right, y down,
// z toward the viewer, and the light comes from the upper left.
#include <QColor>
#include <QGradientStops>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

namespace rescalo
{

struct Vector3 {
    double x;
    double y;
    double z;
};

Vector3 normalised(Vector3 v);

// A colour made lighter (factor above 1) or darker, clamped to the valid range.
QColor scaled(const QColor& colour, double factor);

// Stops for a round body lit from one side: dark rim, bright streak, mid tone, dark rim.
QGradientStops roundBodyStops(const QColor& base);

struct Cylinder {
    QPointF centre; // projected centre
    Vector3 axis;   // unit direction of the axis
    double radius;
    double halfLength;
    QColor body;
    QColor cap; // of the end that faces the viewer
};

// The outline of the cylinder on the picture.
QPainterPath cylinderOutline(const Cylinder& cylinder);
// The ellipse of one end: +1 the end the axis points to, -1 the other.
QPainterPath capEllipse(const Cylinder& cylinder, int end, double radius);
// The end that faces the viewer (+1 or -1).
int nearEnd(const Cylinder& cylinder);
QPointF capCentre(const Cylinder& cylinder, int end);

// Body with its side shading, then the near end's face.
void drawCylinder(QPainter& painter, const Cylinder& cylinder);

} // namespace rescalo

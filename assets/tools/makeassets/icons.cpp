#include "artwork.h"

#include <cmath>
#include <numbers>

namespace rescalo
{

namespace
{

// Colours of the standard Windows 16-colour palette, which the icons are limited to.
const QColor black(0, 0, 0);
const QColor maroon(128, 0, 0);
const QColor red(255, 0, 0);
const QColor yellow(255, 255, 0);
const QColor olive(128, 128, 0);
const QColor aqua(0, 255, 255);
const QColor grey(128, 128, 128);
const QColor silver(192, 192, 192);
const QColor white(255, 255, 255);

// A ball of red swirls: spiral arms wound around the centre, shaded as a sphere lit from the
// upper left, with a cyan spot there.
QColor swirlBallColour(double x, double y)
{
    const double radius = 10.8;
    const double dx = (x - 15.5) / radius;
    const double dy = (y - 15.5) / radius;
    const double r = std::hypot(dx, dy);
    if (r > 1.0)
        return black;
    if (std::hypot(x - 11.0, y - 10.5) < 2.2)
        return aqua;
    const double nz = std::sqrt(1.0 - r * r);
    const double light = (-0.55 * dx - 0.55 * dy + 0.63 * nz); // sphere normal . light
    const double arm = std::sin(3.0 * std::atan2(dy, dx) + 7.5 * r);
    const bool swirl = arm > -0.1;
    if (r > 0.92) // the rim of the ball
        return light > 0.3 && swirl ? maroon : black;
    if (light < 0.1)
        return swirl ? maroon : black;
    return swirl ? red : maroon;
}

} // namespace

QImage paintWindowIcon()
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    // The frame leaves three pixels on the left and top and four on the right and bottom
    // transparent, as the icon sits on whatever is under it.
    constexpr int first = 3;
    constexpr int last = 27;
    for (int y = first; y <= last; ++y)
        for (int x = first; x <= last; ++x) {
            const bool frame = x == first || x == last || y == first || y == last;
            const bool innerFrame =
                x == first + 1 || x == last - 1 || y == first + 1 || y == last - 1;
            QColor colour = swirlBallColour(x, y);
            if (frame)
                colour = yellow;
            else if (innerFrame)
                colour = olive;
            icon.setPixelColor(x, y, colour);
        }
    return icon;
}

// A small grey-and-white round object, like a button or a bolt head, with a red centre.
QImage paintDragIcon()
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    const double cx = 15.5;
    const double cy = 15.5;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double r = std::hypot(dx, dy);
            // An eight-toothed rim, like a small cog.
            const double teeth = 9.0 + (std::cos(8.0 * std::atan2(dy, dx)) > 0.2 ? 1.6 : 0.0);
            if (r > teeth)
                continue;
            QColor colour;
            if (r < 2.6)
                colour = red;
            else if (r < 3.6)
                colour = maroon;
            else if (r < 6.4)
                colour = (dx + dy) < 0 ? white : silver;
            else if (r < 7.4)
                colour = grey;
            else
                colour = (dx + dy) < -2 ? silver : grey;
            icon.setPixelColor(x, y, colour);
        }
    return icon;
}

} // namespace rescalo

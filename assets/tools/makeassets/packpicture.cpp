#include "artwork.h"
#include "solids.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace rescalo
{

// A green box seen slightly from above and from the right, its grey lid on top and a round
// blue badge with a white cross on its front.
QImage paintPackPicture()
{
    QImage image(67, 68, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const QColor green(46, 140, 58);
    const QRectF front(7, 23, 42, 40);
    const QPointF depth(11, -8);

    // Right side, in shade.
    QPolygonF side({front.topRight(), front.topRight() + depth, front.bottomRight() + depth,
                    front.bottomRight()});
    QLinearGradient sideShade(front.topRight(), front.topRight() + depth);
    sideShade.setColorAt(0, scaled(green, 0.6));
    sideShade.setColorAt(1, scaled(green, 0.38));
    painter.setBrush(sideShade);
    painter.drawPolygon(side);

    QLinearGradient frontShade(front.topLeft(), front.bottomRight());
    frontShade.setColorAt(0, scaled(green, 1.35));
    frontShade.setColorAt(0.5, green);
    frontShade.setColorAt(1, scaled(green, 0.7));
    painter.setBrush(frontShade);
    painter.drawRect(front);

    // Lid: a grey slab over the top, overhanging by a pixel or two.
    const QRectF lidFront(front.left() - 2, front.top() - 5, front.width() + 4, 6);
    QPolygonF lidTop({lidFront.topLeft(), lidFront.topLeft() + depth, lidFront.topRight() + depth,
                      lidFront.topRight()});
    QLinearGradient topShade(lidFront.topLeft() + depth, lidFront.topRight());
    topShade.setColorAt(0, QColor(210, 212, 216));
    topShade.setColorAt(1, QColor(150, 152, 158));
    painter.setBrush(topShade);
    painter.drawPolygon(lidTop);
    QPolygonF lidSide({lidFront.topRight(), lidFront.topRight() + depth,
                       lidFront.bottomRight() + depth, lidFront.bottomRight()});
    painter.setBrush(QColor(96, 98, 104));
    painter.drawPolygon(lidSide);
    QLinearGradient lidShade(lidFront.topLeft(), lidFront.bottomLeft());
    lidShade.setColorAt(0, QColor(188, 190, 196));
    lidShade.setColorAt(1, QColor(112, 114, 120));
    painter.setBrush(lidShade);
    painter.drawRect(lidFront);

    // Edges that catch the light.
    painter.setPen(QPen(scaled(green, 1.7), 1));
    painter.drawLine(front.topLeft() + QPointF(0.5, 1.5), front.bottomLeft() + QPointF(0.5, 0));
    painter.setPen(QPen(QColor(230, 232, 236), 1));
    painter.drawLine(lidFront.topLeft() + QPointF(0, 0.5), lidFront.topRight() + QPointF(0, 0.5));
    painter.setPen(Qt::NoPen);

    // The badge: a blue disc in a light ring, with a white cross.
    const QPointF badge = front.center() + QPointF(0, 2);
    painter.setBrush(QColor(200, 210, 230));
    painter.drawEllipse(badge, 13, 13);
    QRadialGradient blue(badge - QPointF(4, 4), 16);
    blue.setColorAt(0, QColor(96, 150, 255));
    blue.setColorAt(0.6, QColor(30, 70, 200));
    blue.setColorAt(1, QColor(12, 30, 110));
    painter.setBrush(blue);
    painter.drawEllipse(badge, 11.5, 11.5);
    painter.setBrush(QColor(248, 248, 252));
    painter.drawRoundedRect(QRectF(badge.x() - 2.6, badge.y() - 8, 5.2, 16), 1, 1);
    painter.drawRoundedRect(QRectF(badge.x() - 8, badge.y() - 2.6, 16, 5.2), 1, 1);
    return image;
}

} // namespace rescalo

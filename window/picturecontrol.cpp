/*
 * Stores a picture, resizes the control through the overridable sizeFor, and paints the border
 * first and the picture inset by the border width.
 */
#include "window/picturecontrol.h"

#include <QPainter>

namespace rescalo
{

PictureControl::PictureControl(QWidget* parent, int borderWidth)
    : Control(parent), borderWidth_(borderWidth)
{
}

void PictureControl::setPicture(const QImage& picture)
{
    picture_ = picture;
    // resize keeps the top-left corner, so only the size changes; a 100 by 80 picture with border
    // 1 gives 102 by 82.
    resize(sizeFor(picture));
    update();
}

QSize PictureControl::sizeFor(const QImage& picture) const
{
    return picture.size() + QSize(2 * borderWidth_, 2 * borderWidth_);
}

void PictureControl::paintEvent(QPaintEvent*)
{
    // Borderless and empty, the control is see-through.
    if (borderWidth_ == 0 && picture_.isNull())
        return;
    QPainter painter(this);
    // Bordered controls are filled black first, so the strip left around the inset picture shows
    // as the border.
    if (borderWidth_ > 0)
        painter.fillRect(rect(), Qt::black);
    painter.drawImage(borderWidth_, borderWidth_, picture_);
}

} // namespace rescalo

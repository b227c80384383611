#include "window/imagebox.h"

#include <QPainter>

namespace rescalo
{

ImageBox::ImageBox(QWidget* parent) : Control(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void ImageBox::setPicture(const QImage& picture)
{
    picture_ = picture;
    if (!picture.isNull())
        resize(picture.size());
    update();
}

void ImageBox::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

} // namespace rescalo

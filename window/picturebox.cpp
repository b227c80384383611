#include "window/picturebox.h"

#include <QPainter>

namespace rescalo
{

PictureBox::PictureBox(QWidget* parent) : Control(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(const QImage& picture)
{
    picture_ = picture;
    resize(picture.width() + 2 * BorderWidth, picture.height() + 2 * BorderWidth);
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(BorderWidth, BorderWidth, picture_);
}

} // namespace rescalo

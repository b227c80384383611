/*
 * Makes a borderless picture control that keeps its current size whenever it is handed a null
 * picture.
 */
#include "window/imagebox.h"

namespace rescalo
{

ImageBox::ImageBox(QWidget* parent) : PictureControl(parent, 0)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

QSize ImageBox::sizeFor(const QImage& picture) const
{
    return picture.isNull() ? size() : PictureControl::sizeFor(picture);
}

} // namespace rescalo

/*
 * A picture control with a one-pixel border that paints every pixel it covers.
 */
#include "window/picturebox.h"

namespace rescalo
{

PictureBox::PictureBox(QWidget* parent) : PictureControl(parent, BorderWidth)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

} // namespace rescalo

/*
 * Cuts one picture into equal cells by integer division and copies a single cell out by its
 * row-major number.
 */
#include "window/pictureclip.h"

#include <utility>

namespace rescalo
{

PictureClip::PictureClip(QImage picture, int columns, int rows)
    : picture_(std::move(picture)), columns_(columns), rows_(rows)
{
}

QSize PictureClip::cellSize() const
{
    return {picture_.width() / columns_, picture_.height() / rows_};
}

QImage PictureClip::GraphicCell(std::int16_t index) const
{
    // With 3 by 3 cells only 0 to 8 are valid; any other number yields a null image.
    if (index < 0 || index >= columns_ * rows_)
        return {};
    const QSize size = cellSize();
    // For example, cell 5 with three columns is column 2, row 1.
    return picture_.copy((index % columns_) * size.width(), (index / columns_) * size.height(),
                         size.width(), size.height());
}

} // namespace rescalo

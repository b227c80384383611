#pragma once

#include <QImage>

#include <cstdint>

namespace rescalo
{

// Holds one picture cut into a grid of equal cells, numbered from 0 left to right, then top
// to bottom, and hands out the picture of a cell by its number.
class PictureClip
{
  public:
    PictureClip(QImage picture, int columns, int rows);

    QSize cellSize() const;

    // A copy of the cell's pixels; a null image for a number outside the grid.
    QImage GraphicCell(std::int16_t index) const;

  private:
    QImage picture_;
    int columns_;
    int rows_;
};

} // namespace rescalo

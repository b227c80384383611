#pragma once

#include "window/picturecontrol.h"

namespace rescalo
{

// A picture in a 1-pixel flat border that sizes itself to its picture plus the border,
// its left and top edges staying where they are.
class PictureBox : public PictureControl
{
  public:
    static constexpr int BorderWidth = 1;

    explicit PictureBox(QWidget* parent);
};

} // namespace rescalo

#pragma once

#include "window/picturecontrol.h"

namespace rescalo
{

// A borderless picture holder. Given a picture it takes the picture's size, unstretched;
// empty, it keeps its size and draws nothing, yet still takes the pointer and drops.
class ImageBox : public PictureControl
{
  public:
    explicit ImageBox(QWidget* parent);

  protected:
    QSize sizeFor(const QImage& picture) const override;
};

} // namespace rescalo

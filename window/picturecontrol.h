#pragma once

#include "window/control.h"

#include <QImage>

namespace rescalo
{

// A control that shows one picture at its top-left corner, inside a black border of a given
// width, and takes the size of its picture plus that border, its left and top edges staying
// where they are.
class PictureControl : public Control
{
  public:
    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& picture);

  protected:
    PictureControl(QWidget* parent, int borderWidth);

    // The size the control takes when given `picture`.
    virtual QSize sizeFor(const QImage& picture) const;

    void paintEvent(QPaintEvent* event) override;

  private:
    const int borderWidth_;
    QImage picture_;
};

} // namespace rescalo

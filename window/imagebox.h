#pragma once

#include "window/control.h"

#include <QImage>

namespace rescalo
{

// A borderless picture holder. Given a picture it takes the picture's size, unstretched;
// empty, it keeps its size and draws nothing, yet still takes the pointer and drops.
class ImageBox : public Control
{
  public:
    explicit ImageBox(QWidget* parent);

    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& picture);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

} // namespace rescalo

#pragma once

#include "window/control.h"

#include <QImage>

namespace rescalo
{

// A picture in a 1-pixel flat border that sizes itself to its picture plus the border,
// its left and top edges staying where they are.
class PictureBox : public Control
{
  public:
    static constexpr int BorderWidth = 1;

    explicit PictureBox(QWidget* parent);

    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& picture);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

} // namespace rescalo

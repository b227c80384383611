#pragma once

#include "window/colors.h"
#include "window/control.h"

namespace rescalo
{

// A transparent caption: no background, no border, text drawn from the top edge and broken
// at blanks into lines no wider than the label; what falls below it is cut off.
class Label : public Control
{
  public:
    enum class Alignment { Left, Center };

    explicit Label(QWidget* parent);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);

    BgrColor ForeColor() const { return foreColor_; }
    void setForeColor(BgrColor color);

    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
    BgrColor foreColor_ = Black;
    Alignment alignment_ = Alignment::Left;
};

} // namespace rescalo

/*
 * Stores a caption, colour and alignment, with each setter scheduling a repaint, and paints the
 * word-wrapped text itself without filling any background.
 */
#include "window/label.h"

#include <QPainter>

namespace rescalo
{

Label::Label(QWidget* parent) : Control(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void Label::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void Label::setForeColor(BgrColor color)
{
    foreColor_ = color;
    update();
}

void Label::setAlignment(Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    // The colour is held as a BgrColor and passes through toRgb before it becomes the pen colour.
    painter.setPen(QColor::fromRgb(toRgb(foreColor_)));
    const int horizontal = alignment_ == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    painter.drawText(rect(), horizontal | Qt::AlignTop | Qt::TextWordWrap, caption_);
}

} // namespace rescalo

#pragma once

#include <QCursor>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace rescalo
{

// Base of every control on the pack window. A control takes the pointer over its whole
// rectangle and never passes a move on to the window beneath; a hidden one takes nothing.
// The handlers are plain callables; a control without one simply ignores that event.
class Control : public QWidget
{
  public:
    using MouseMoveHandler =
        std::function<void(std::int16_t button, std::int16_t shift, float x, float y)>;
    using ClickHandler = std::function<void()>;
    using DragDropHandler = std::function<void(Control& source, float x, float y)>;

    explicit Control(QWidget* parent);

    QString Tag;
    MouseMoveHandler MouseMove;
    ClickHandler Click;
    DragDropHandler DragDrop;

    // Automatic drag: pressing the left button starts a drag that shows this cursor.
    void setAutomaticDrag(const QCursor& dragIcon);
    bool isDragging() const { return dragging_; }

    // Whether the control is shown on its window, also before the window itself is shown.
    bool Visible() const { return !isHidden(); }

    // Places and sizes are given in twips (15 to a pixel).
    void setTwipsGeometry(int left, int top, int width, int height);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void finishDrag(QMouseEvent* event);

    std::optional<QCursor> dragIcon_;
    bool dragging_ = false;
    bool pressed_ = false;
};

// The button and shift-key words that a pointer move reports, and its position in twips.
std::int16_t buttonState(const QMouseEvent& event);
std::int16_t shiftState(const QMouseEvent& event);
QPointF positionInTwips(const QPointF& pixels);

constexpr int twipsToPixels(int twips)
{
    return twips / 15;
}

} // namespace rescalo

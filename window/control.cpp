/*
 * Turns QWidget's mouse events into the control's callbacks: a left click becomes Click, a move
 * becomes MouseMove, and a drop becomes DragDrop on the control it lands on. Positions are passed
 * in twips, 15 per pixel, and buttons and modifiers as three-bit masks. A control given a drag
 * icon starts a drag on a left press instead of a click. Its release then calls finishDrag, which
 * finds the topmost control under the pointer and passes the dragged control to that control's
 * DragDrop.
 */
#include "window/control.h"

#include <QGuiApplication>
#include <QMouseEvent>

namespace rescalo
{

std::int16_t buttonState(const QMouseEvent& event)
{
    // Only the low three bits are kept, where Qt puts left 1, right 2 and middle 4.
    return std::int16_t(event.buttons().toInt() & 0x7);
}

std::int16_t shiftState(const QMouseEvent& event)
{
    const Qt::KeyboardModifiers keys = event.modifiers();
    // Shift with Ctrl gives 3; Alt adds 4.
    return std::int16_t((keys.testFlag(Qt::ShiftModifier) ? 1 : 0) |
                        (keys.testFlag(Qt::ControlModifier) ? 2 : 0) |
                        (keys.testFlag(Qt::AltModifier) ? 4 : 0));
}

QPointF positionInTwips(const QPointF& pixels)
{
    // At 15 twips per pixel, pixel (2,2) becomes (30,30).
    return pixels * 15.0;
}

Control::Control(QWidget* parent) : QWidget(parent)
{
    // With mouse tracking on, moves with no button held also reach MouseMove.
    setMouseTracking(true);
    // A move that a control leaves unhandled must not reach the window's own handler.
    setAttribute(Qt::WA_NoMousePropagation);
}

void Control::setAutomaticDrag(const QCursor& dragIcon)
{
    dragIcon_ = dragIcon;
}

void Control::setTwipsGeometry(int left, int top, int width, int height)
{
    setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                twipsToPixels(height));
}

void Control::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (dragIcon_) {
        dragging_ = true;
        // The drag icon stays the cursor until finishDrag restores it; each set is paired with one
        // restore.
        QGuiApplication::setOverrideCursor(*dragIcon_);
        return;
    }
    // pressed_ records the press, so a release without one does not click.
    pressed_ = true;
}

void Control::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // While a drag is under way the pointer reports only drag movement.
    if (dragging_ || !MouseMove)
        return;
    const QPointF at = positionInTwips(event->position());
    MouseMove(buttonState(*event), shiftState(*event), float(at.x()), float(at.y()));
}

void Control::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (dragging_) {
        finishDrag(event);
        return;
    }
    // A click needs the release inside the control's own rectangle. A release elsewhere only
    // clears pressed_.
    const bool clicked = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked && Click)
        Click();
}

void Control::finishDrag(QMouseEvent* event)
{
    dragging_ = false;
    QGuiApplication::restoreOverrideCursor();
    QWidget* window = this->window();
    const QPoint inWindow = mapTo(window, event->position().toPoint());
    // A release outside the window ends the drag with no drop.
    if (!window->rect().contains(inWindow))
        return;
    // The drop goes to the topmost shown control under the pointer, if it takes drops.
    auto* target = dynamic_cast<Control*>(window->childAt(inWindow));
    if (target == nullptr || !target->DragDrop)
        return;
    // The drop position is given in the target's own coordinates, converted to twips.
    const QPointF at = positionInTwips(target->mapFrom(window, inWindow));
    target->DragDrop(*this, float(at.x()), float(at.y()));
}

} // namespace rescalo

#pragma once

// A widget that counts the mouse presses it gets and runs an action on each.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <functional>

class ClickTarget : public QWidget
{
  public:
    int clicks = 0;
    std::function<void()> onClick;

    // Queues a press, as the window system would, to be handled by the event loop.
    void postClick()
    {
        const QPointF at(5, 5);
        QCoreApplication::postEvent(this, new QMouseEvent(QEvent::MouseButtonPress, at,
                                                          mapToGlobal(at), Qt::LeftButton,
                                                          Qt::LeftButton, Qt::NoModifier));
    }

  protected:
    void mousePressEvent(QMouseEvent*) override
    {
        ++clicks;
        if (onClick)
            onClick();
    }
};

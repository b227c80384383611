#pragma once

// Runs an action when a posted event of its own type arrives: an event that waits in the
// queue like a click or a tick, for the tests of what runs inside a sound request.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>

class PostedAction : public QObject
{
  public:
    static inline const auto type = QEvent::Type(QEvent::registerEventType());
    std::function<void()> action;

    void post() { QCoreApplication::postEvent(this, new QEvent(type)); }

  protected:
    bool event(QEvent* event) override
    {
        if (event->type() != type)
            return QObject::event(event);
        action();
        return true;
    }
};

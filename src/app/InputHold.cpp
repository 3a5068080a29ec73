#include "InputHold.h"

#include <QCoreApplication>
#include <QEvent>

namespace kwolte {

InputHold::InputHold(QWidget* window) : m_window(window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold() { QCoreApplication::instance()->removeEventFilter(this); }

bool InputHold::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (m_window && widget && widget->window() == m_window)
            return true;
        return false;
    }
    default:
        return false;
    }
}

} // namespace kwolte

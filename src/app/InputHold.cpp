#include "InputHold.h"

#include "WindowFilter.h"

#include <QEvent>

namespace kwolte {

namespace {

bool heldBack(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // At the widgets only: the window-system window still follows the
        // mouse and the keyboard as it always does.
        return watched->isWidgetType();
    default:
        return false;
    }
}

} // namespace

InputHold::InputHold(QWidget* window) : m_filter(std::make_unique<WindowFilter>(window, &heldBack)) {}

InputHold::~InputHold() = default;

} // namespace kwolte

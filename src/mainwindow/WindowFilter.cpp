#include "WindowFilter.h"

#include <QChildEvent>
#include <QWindow>

namespace kwolte {

WindowFilter::WindowFilter(QWidget* window, Handler handler, QObject* parent)
    : QObject(parent), m_window(window), m_handler(std::move(handler))
{
    watchTree(window);
    watchHandle();
}

// A widget that is a window of its own (a box opened over this one) is not
// ours, nor is anything in it.
void WindowFilter::watchTree(QWidget* widget)
{
    if (widget != m_window && widget->isWindow())
        return;
    widget->installEventFilter(this);
    for (QObject* child : widget->children()) {
        if (auto* w = qobject_cast<QWidget*>(child))
            watchTree(w);
    }
}

void WindowFilter::watchHandle()
{
    QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    if (handle == m_handle)
        return;
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_handle = handle;
    if (handle)
        handle->installEventFilter(this);
}

bool WindowFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_window)
        return false;
    if (watched == m_handle)
        return m_handler(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::ChildAdded:
        // Sent from the child's constructor: it is a widget by now, if ever.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            watchTree(child);
        break;
    case QEvent::WinIdChange:
    case QEvent::Show:
        if (widget == m_window)
            watchHandle();
        break;
    default:
        break;
    }
    // Moved into another window, or made one, since it was watched.
    if (widget->window() != m_window)
        return false;
    return m_handler(watched, event);
}

} // namespace kwolte

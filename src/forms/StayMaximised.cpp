/*
 * Brings a minimised window back maximised: an event filter sees the state change and queues the
 * restoring for the event loop.
 */
#include "StayMaximised.h"

#include "Trace.h"

#include <QEvent>
#include <QWidget>

namespace kwolte {

StayMaximised::StayMaximised(QWidget* window) : QObject(window), m_window(window) {}

void StayMaximised::keep(QWidget* window)
{
    // The window is the filter's parent and deletes it, so nobody has to keep the pointer.
    window->installEventFilter(new StayMaximised(window));
}

bool StayMaximised::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange &&
        (m_window->windowState() & Qt::WindowMinimized)) {
        // After the window manager's own state change is through, not inside it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Checked again, since the window may have been hidden or restored before the
                // queued call runs.
                if (!m_window->isVisible() || !(m_window->windowState() & Qt::WindowMinimized))
                    return;
                qCDebug(lcWindows).noquote() << "back from minimised" << m_window->objectName();
                m_window->showMaximized();
                m_window->raise();
                m_window->activateWindow();
            },
            Qt::QueuedConnection);
    }
    return false;
}

} // namespace kwolte

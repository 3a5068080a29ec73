#pragma once

#include <QEvent>
#include <QObject>
#include <QWindow>

#include <unistd.h>

// Ends the process the moment a window is first exposed: the start-up is over
// when the player can see the first window.
class ExposeExit : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched) &&
            static_cast<QWindow*>(watched)->isExposed())
            _exit(0);
        return false;
    }
};

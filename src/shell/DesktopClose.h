#pragma once

#include <QCloseEvent>

namespace kwolte {

// None of the windows has a close button. A close the desktop asks for (Alt+F4,
// the window manager, a log-out) goes the window's own way instead, given as
// ownWay (nothing at all when it is empty). The program's own closes pass.
// Returns whether the event was taken.
template <class OwnWay>
bool divertDesktopClose(QCloseEvent* event, OwnWay ownWay)
{
    if (!event->spontaneous())
        return false;
    event->ignore();
    ownWay();
    return true;
}

inline bool divertDesktopClose(QCloseEvent* event)
{
    return divertDesktopClose(event, [] {});
}

} // namespace kwolte

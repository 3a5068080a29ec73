#pragma once

#include <QCloseEvent>

class QWidget;

namespace kwolte {

// Asks the window manager for a title bar without buttons (no window menu, no
// minimise, maximise or close): a child who minimises the game on a desktop
// without a task bar cannot find it again. Qt alone declares only the allowed
// functions; window managers that draw from the Motif decorations would still
// show every button, so on X11 the hints are written here, before every map.
void keepTitleBarButtonsAway(QWidget* window);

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

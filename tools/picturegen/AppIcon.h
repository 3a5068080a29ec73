#pragma once

#include <QImage>
#include <QList>

// The program's own icon for the desktop's menus, task bar and window frames:
// a bright card with the game's yellow cells and a bouncing "K" in the
// colours of the logo's letters.
namespace kwolte::picturegen {

// The sizes desktops ask for (hicolor theme), smallest first.
QList<int> appIconSizes();
QImage appIcon(int size);

} // namespace kwolte::picturegen

/*
 * Gives a window its shared set-up, leaving flags, maximising and colour to helpers.
 */
#include "GameWindow.h"

#include "ControlTable.h"
#include "DesktopClose.h"
#include "StayMaximised.h"
#include "Twips.h"

#include <QWidget>

namespace kwolte {

void setUpGameWindow(QWidget* window, const QString& name, const QString& caption, QRgb backColour,
                     int widthTwips, int heightTwips)
{
    window->setObjectName(name);
    // This goes through setWindowFlags(), which hides a window already shown, so show it
    // afterwards.
    keepTitleBarButtonsAway(window);
    StayMaximised::keep(window);
    window->setWindowTitle(caption);
    setBackColour(window, backColour);
    window->resize(pxSize(widthTwips, heightTwips));
}

} // namespace kwolte

#pragma once

#include "Twips.h"

#include <QWidget>

namespace kwolte {

// Every maximised window's design lies inside this play area (twips).
constexpr int PlayAreaWidth = 12015;
constexpr int PlayAreaHeight = 8415;

// What a maximised window's design is drawn on: a plain child of the window's
// own back colour, the size of the design's play area. At the design's own
// size it keeps to the window's top left, as designed; while the game is
// zoomed it keeps to the middle of the window.
class Stage : public QWidget {
public:
    explicit Stage(QWidget* window, const QSize& size = pxSize(PlayAreaWidth, PlayAreaHeight));

    // For every stage of the program; set once at start-up, before any window.
    static void setCentred(bool centred);
    static bool centred();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
};

// Gives a window that is about to be shown maximised the whole available
// screen, in the program's own (zoomed) pixels. A window manager maximises it
// anyway; without one (a kiosk, a bare X session) nobody else would, and the
// window would keep its design size, which the zoom makes larger than the
// screen.
void fillAvailableScreen(QWidget* window);

} // namespace kwolte

#pragma once

#include "ZoomOption.h"

#include <QByteArray>
#include <QList>
#include <QSize>

#include <optional>

namespace kwolte {

// The screens the program is about to open, as the display tells before Qt
// starts, in the screen's own pixels. Empty where the display cannot be
// asked before Qt opens it (a Wayland compositor): the zoom then takes what
// was asked, and "auto" the design's size.
struct ScreenRoom {
    QSize available;       // the primary screen less the desktop's panels
    QList<QSize> screens;  // every screen
};

// Reads the room from the platform Qt will open: an X11 display (RandR's
// monitors and the desktop's work area), or the offscreen platform and its
// configuration file. platform is QT_QPA_PLATFORM's value.
ScreenRoom screenRoomBeforeStart(const QByteArray& platform, const QByteArray& display);

// Decides the zoom before the application object is made and hands it to Qt
// through QT_SCALE_FACTOR, the one place where Qt turns the program's pixels
// into the screen's: every window, font, box and style measure follows.
// Takes out a QT_SCALE_FACTOR the user set that Qt cannot use, or at which the
// play area fits on no screen; a fitted zoom leaves a usable one alone, a
// factor asked for replaces it. Returns the factor now in force (1: the
// design's own size).
double settleZoom(const Zoom& zoom, const ScreenRoom& room);

// Once the application object is made and Qt has read the zoom: the
// environment as it was before settleZoom(), so that the programs the game
// starts (a browser) are not zoomed by it, and the display connection the
// screens were read through closed.
void zoomHandedOver();

// The factor a QT_SCALE_FACTOR value stands for, when it is a finite number
// above 0.
std::optional<double> scaleFactorValue(const QByteArray& value);

// Whether the play area at that factor fits on one of the screens (their
// sizes in the screen's own pixels).
bool playAreaFits(double factor, const QList<QSize>& screens);

} // namespace kwolte

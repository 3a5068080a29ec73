#pragma once

#include "ZoomOption.h"

#include <QByteArray>
#include <QList>
#include <QSize>

#include <optional>

namespace kwolte {

// Scales the whole program by the zoom asked for: every window, font, box and
// style measure, at the one place where Qt turns the program's pixels into the
// screen's. Call it after the application object is made and before the first
// window. Returns the factor now in force (1: the design's own size, nothing
// changed). A fitted zoom leaves a QT_SCALE_FACTOR the user set alone.
double applyZoom(const Zoom& zoom);

// QT_SCALE_FACTOR, checked before Qt reads it: a value that is not a finite
// positive number (0 and nan leave the program without any window) is taken
// out of the environment, with a warning on standard error. Call it before
// the application object is made.
void dropUnusableScaleFactor();

// QT_SCALE_FACTOR, checked against the screens once they are known: at a
// factor so large that the play area fits on none of them (100 grows to
// about 1 GB of window) Qt's factor goes back to 1 and the variable out of
// the environment, with a warning; the zoom then fills the screen. Call it
// before applyZoom() and before the first window.
void undoOversizedScaleFactor();

// The factor a QT_SCALE_FACTOR value stands for, when it is a finite number
// above 0.
std::optional<double> scaleFactorValue(const QByteArray& value);

// Whether the play area at that factor fits on one of the screens (their
// sizes in the screen's own pixels).
bool playAreaFits(double factor, const QList<QSize>& screens);

} // namespace kwolte

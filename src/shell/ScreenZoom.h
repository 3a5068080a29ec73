#pragma once

#include "ZoomOption.h"

namespace kwolte {

// Scales the whole program by the zoom asked for: every window, font, box and
// style measure, at the one place where Qt turns the program's pixels into the
// screen's. Call it after the application object is made and before the first
// window. Returns the factor now in force (1: the design's own size, nothing
// changed). A fitted zoom leaves a QT_SCALE_FACTOR the user set alone.
double applyZoom(const Zoom& zoom);

} // namespace kwolte

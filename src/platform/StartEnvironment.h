#pragma once

#include <functional>

namespace kwolte {

// What the program settles about its process before its application object
// exists, so that an odd environment ends in a plain message or is mended
// instead of ending the program by a signal or an abort.

// Writes past the file size limit (ulimit -f) fail with EFBIG and take the
// ordinary failure path (the score file keeps its old version) instead of
// ending the program with SIGXFSZ. A handler that does nothing, not SIG_IGN:
// a program started from here (a browser for a link) gets the default back.
void ignoreFileSizeSignal();

// What the program says, on standard error, when it has no screen to show
// itself on; it then ends with status 1.
extern const char NoDisplayLine[];

// True when no screen can be meant: no platform chosen (QT_QPA_PLATFORM) and
// neither DISPLAY nor WAYLAND_DISPLAY set.
bool noDisplayNamed();

// Runs make (the application object's construction). When Qt finds no
// screen to open there (a display that is named but cannot be reached), it
// says NoDisplayLine after Qt's own warnings and ends the process with
// status 1, instead of Qt's abort.
void openingTheDisplay(const std::function<void()>& make);

} // namespace kwolte

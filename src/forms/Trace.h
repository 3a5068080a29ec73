#pragma once

#include <QLoggingCategory>

namespace kwolte {

// What the program can tell about itself on request, through Qt's logging
// rules; silent unless asked, e.g.
//     QT_LOGGING_RULES="kwolte.*.debug=true" kwolte
// kwolte.boxes: every box shown (title and text) and closed;
// kwolte.focus: every move of the keyboard focus;
// kwolte.windows: the platform and zoom the program started with, and a
//                 minimised window brought back.
Q_DECLARE_LOGGING_CATEGORY(lcBoxes)
Q_DECLARE_LOGGING_CATEGORY(lcFocus)
Q_DECLARE_LOGGING_CATEGORY(lcWindows)

// Reports focus moves on kwolte.focus as "focus <object name>".
void traceFocus();

} // namespace kwolte

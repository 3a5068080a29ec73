#pragma once

#include <QAccessible>

class QWidget;

namespace kwolte {

// What a screen reader is told about the program's windows and controls.
//
// Qt's own descriptions fall short here in three ways: a window of ours is
// announced as a "filler", a tool tip is read again as the description of an
// icon already named by it, and every position is given in the program's
// pixels, which the zoom makes smaller than the screen's. The interfaces
// installed here give each window the window role and its title, describe a
// control only with what its name does not say already, and report places in
// the screen's pixels. They cover the kinds of control the windows are built
// of (plain widgets and frames, labels and pictures, buttons, options, check
// boxes, frames with a caption, progress bars, one-line text boxes) and the
// message and input boxes; other kinds keep Qt's own.
void installAccessibleControls();

// Gives a control the role a screen reader announces where its kind alone
// would say something else (a label that acts as a button, say). A control
// with the Button role and a click() slot is pressed by the press action.
void setAccessibleRole(QWidget* control, QAccessible::Role role);

} // namespace kwolte

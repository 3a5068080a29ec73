#pragma once

#include <QString>

class QWidget;

namespace kwolte {

// Good news and questions are information; a wrong answer or an error is an
// exclamation (never the stop sign: the player is a child).
enum class BoxIcon { Information, Exclamation };
// YesNoDefaultNo: a question whose Yes cannot be undone; Enter answers No.
enum class BoxButtons { Ok, YesNo, YesNoDefaultNo };
// Cancelled: a Yes/No box closed without either (Escape, the title bar's
// close); a box with OK alone answers OK however it is closed.
enum class BoxAnswer { Ok, Yes, No, Cancelled };

// The modal boxes every window uses. Timers keep ticking while one is open.
// Tests hand windows a recording fake that answers at once. A box is at least
// as wide as its title as the window manager draws it.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Lines are separated by "\n"; the box shows each line once. A parent that
    // is a part of a window, not a window, has the box stand over that part.
    virtual BoxAnswer message(QWidget* parent, const QString& text, const QString& title,
                              BoxIcon icon, BoxButtons buttons = BoxButtons::Ok) = 0;

    // An empty entry field with OK and Cancel; Cancel gives the empty text.
    virtual QString input(QWidget* parent, const QString& prompt, const QString& title) = 0;
};

} // namespace kwolte

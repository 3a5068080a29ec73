#pragma once

#include <QString>

class QWidget;

namespace kwolte {

enum class BoxIcon { Information, Exclamation, Critical };
enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

// The modal boxes every window uses. Timers keep ticking while one is open.
// Tests hand windows a recording fake that answers at once.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Lines are separated by "\n"; the box shows each line once.
    virtual BoxAnswer message(QWidget* parent, const QString& text, const QString& title,
                              BoxIcon icon, BoxButtons buttons = BoxButtons::Ok) = 0;

    // An empty entry field with OK and Cancel; Cancel gives the empty text.
    virtual QString input(QWidget* parent, const QString& prompt, const QString& title) = 0;
};

} // namespace kwolte

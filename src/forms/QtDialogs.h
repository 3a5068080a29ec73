#pragma once

#include "Dialogs.h"

namespace kwolte {

// Dialogs on QMessageBox and QInputDialog. Their nested event loop keeps every
// timer of the program running while the box is open.
class QtDialogs final : public Dialogs {
public:
    BoxAnswer message(QWidget* parent, const QString& text, const QString& title, BoxIcon icon,
                      BoxButtons buttons) override;
    QString input(QWidget* parent, const QString& prompt, const QString& title) override;
};

} // namespace kwolte

#pragma once

#include <QString>

class QWidget;

namespace kwolte {

// Asks where to save a file. Tests hand the window a fake that answers at once.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The path chosen, or empty when the parent cancelled.
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& suggested) = 0;
};

} // namespace kwolte

#pragma once

#include "FileChooser.h"

namespace kwolte {

// The desktop's save dialog, for CSV files; ".csv" is added to a name without it.
class QtFileChooser final : public FileChooser {
public:
    QString saveFile(QWidget* parent, const QString& title, const QString& suggested) override;
};

} // namespace kwolte

/*
 * Asks for the place to save a CSV file and completes the name.
 */
#include "QtFileChooser.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kwolte {

QString QtFileChooser::saveFile(QWidget* parent, const QString& title, const QString& suggested)
{
    QString path = QFileDialog::getSaveFileName(parent, title, suggested, QStringLiteral("CSV-bestanden (*.csv)"));
    // Cancelling gives an empty path, which must stay empty.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    return path;
}

} // namespace kwolte

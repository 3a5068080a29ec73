#pragma once

#include "ScoreTable.h"

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace kwolte {

class ScoreStore;

// frmScores1: the ten best scores as a list that only shows. It is created
// hidden; its constructor is its Load and lists the file with a table of its
// own. The answer check refills the list through setLines().
class TopTenWindow : public QWidget {
    Q_OBJECT
public:
    explicit TopTenWindow(const ScoreStore& store, QWidget* parent = nullptr);

    // Clears the list and appends the lines.
    void setLines(const QStringList& lines);

Q_SIGNALS:
    // "Sluiten" was pressed (or Enter, or the desktop asked to close the
    // window): the screen flow shows the goodbye window and closes this one.
    void closeClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ScoreTable m_table;
    QListWidget* m_list = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace kwolte

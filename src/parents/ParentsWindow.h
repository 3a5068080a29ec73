#pragma once

#include "HistoryReader.h"

#include <QMainWindow>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace kwolte {

class Dialogs;
class FileChooser;
class HistoryDatabase;
class LastSeriesTable;
class PointsChart;
class RightRateChart;
class ScoreStore;
class StartSettingsPage;

// "Voor de ouders": what each child played, for the parents and teachers who
// installed the game; opened by kwolte --parents, never from the game. For the
// child chosen in the list: the points of every series over time, how often
// the child was right by count and kind, the median time to answer and the
// last series exercise by exercise. Its buttons export a child's history (or
// everyone's) as CSV, remove a child's history and empty the top ten, each
// asking first where it cannot be undone. "Bij het starten" chooses what the
// game starts with. A main window, so that a screen reader announces it as one.
class ParentsWindow : public QMainWindow {
    Q_OBJECT
public:
    ParentsWindow(HistoryDatabase& history, const ScoreStore& topTen, const QString& settingsFile, Dialogs& dialogs,
                  FileChooser& files, QWidget* parent = nullptr);

    QString chosenChild() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillChildren(const QString& keep = QString());
    void showChild();
    void exportCsv(bool everyone);
    void removeChild();
    void emptyTopTen();
    void setStatus(const QString& text);

    HistoryDatabase& m_history;
    HistoryReader m_reader;
    const ScoreStore& m_topTen;
    Dialogs& m_dialogs;
    FileChooser& m_files;

    QListWidget* m_children;
    QLabel* m_facts;
    QTabWidget* m_tabs;
    PointsChart* m_points;
    RightRateChart* m_rates;
    QLabel* m_lastCaption;
    LastSeriesTable* m_last;
    StartSettingsPage* m_start;
    QPushButton* m_exportChild;
    QPushButton* m_exportAll;
    QPushButton* m_remove;
    QPushButton* m_emptyTopTen;
    QPushButton* m_close;
    QLabel* m_status;
};

} // namespace kwolte

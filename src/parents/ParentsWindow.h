#pragma once

#include "HistoryDatabase.h"
#include "HistoryWorker.h"

#include <QMainWindow>
#include <QThread>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace kwolte {

class Dialogs;
class FileChooser;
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
//
// The history is read, exported and changed on two threads of the window's
// own (reads on one, exports and removals on the other, so that a long
// export never holds up choosing a child): the window answers every click at
// once, says "bezig" where an answer is coming, shows an export's progress
// and lets it be cancelled. A damaged history that was moved aside, or one
// that cannot be read, is said in the window, never shown as an empty one.
class ParentsWindow : public QMainWindow {
    Q_OBJECT
public:
    ParentsWindow(const QString& historyFile, const ScoreStore& topTen, const QString& settingsFile, Dialogs& dialogs,
                  FileChooser& files, QWidget* parent = nullptr,
                  int busyTimeoutMs = HistoryDatabase::BusyTimeoutMs);
    // Stops what the threads are doing (an export is cancelled, its file
    // removed) and waits for them.
    ~ParentsWindow() override;

    QString chosenChild() const;
    // What "now" is for the period chosen (the last week, month, or all).
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock);
    // Where the period chosen begins; invalid for all.
    QDateTime periodStart() const;
    // Whether an answer from the history is still awaited.
    bool isBusy() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillChildren(const QString& keep = QString());
    void childrenRead(int ticket, const ChildrenAnswer& answer);
    void showChild();
    void summaryRead(int ticket, const SummaryAnswer& answer);
    void showSummary(const QString& child, const ChildSummary& summary);
    void showPeriod();
    void exportCsv(bool everyone);
    void exportProgress(int ticket, qint64 done, qint64 total);
    void exportWritten(int ticket);
    void exportEnded(int ticket, const ExportAnswer& answer);
    void cancelExport();
    void removeChild();
    void removeEnded(int ticket, const RemoveAnswer& answer);
    void emptyTopTen();
    void setStatus(const QString& text);
    void showNotice();
    void updateButtons();

    const QString m_historyFile;
    const ScoreStore& m_topTen;
    Dialogs& m_dialogs;
    FileChooser& m_files;

    QListWidget* m_children;
    QComboBox* m_period;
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
    QLabel* m_notice;
    QWidget* m_exportRow;
    QLabel* m_exportText;
    QProgressBar* m_exportBar;
    QPushButton* m_cancelExport;

    QThread m_readThread;
    QThread m_writeThread;
    HistoryWorker* m_reads;   // lives on m_readThread
    HistoryWorker* m_writes;  // lives on m_writeThread
    int m_lastTicket = 0;
    int m_childrenTicket = -1;  // the answers awaited, -1 for none
    QString m_keepChild;
    int m_summaryTicket = -1;
    int m_exportTicket = -1;
    bool m_exportCancelled = false;
    int m_removeTicket = -1;
    QString m_damagedText;  // what the window says of damaged histories kept aside
    QString m_readProblem;  // why the history could not be read, if it could not
    bool m_anyChild = false;
    Clock m_clock;
    ChildSummary m_summary;  // the whole of the child's, shown for the period
    QString m_shownChild;    // whose summary is shown, and its counts
    int m_shownSeries = 0;
    int m_shownExercises = 0;
};

} // namespace kwolte

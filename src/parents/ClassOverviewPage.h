#pragma once

#include "ClassReader.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kwolte {

class BackgroundCalls;
class Dialogs;
class FileChooser;
class PointsChart;
class RightRateChart;

// "De klas": the teacher's overview of the whole class from the class
// server. One row per child with the recent series as dots and whether the
// child played today, the count groups the class finds hard; a child chosen
// shows the same charts as for one computer, from every computer the child
// used. The class can be exported as CSV and a child forgotten. Every read
// runs on a thread of its own; a server that cannot be reached is said, and
// the other pages show this computer's history as always.
class ClassOverviewPage : public QWidget {
    Q_OBJECT
public:
    ClassOverviewPage(const QString& service, const QString& klass, Dialogs& dialogs, FileChooser& files,
                      QWidget* parent = nullptr);

    void refresh();
    // The child whose charts are shown; empty for none.
    QString chosenChild() const { return m_chosen; }

private:
    void showOverview(const ClassProblem& problem, const ClassOverview& overview);
    void choose();
    void exportClass();
    void forgetChild();
    void setBusy(bool busy);
    void fitTable();

    const QString m_service;
    const QString m_class;
    Dialogs& m_dialogs;
    FileChooser& m_files;
    BackgroundCalls* m_calls;
    QLabel* m_status = nullptr;
    QLabel* m_hard = nullptr;
    QTableWidget* m_table = nullptr;
    PointsChart* m_points = nullptr;
    RightRateChart* m_rates = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_forget = nullptr;
    QString m_chosen;
    QString m_note;  // what the last change did, said before the class's next overview
    bool m_reachable = false;
};

} // namespace kwolte

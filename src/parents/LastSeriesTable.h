#pragma once

#include "ChildSummary.h"

#include <QTableWidget>

namespace kwolte {

// Every exercise of the child's last series, one row each: its number, the
// kind, the symbol, how often it stood there, the answer, right or wrong, the
// points and the time taken. Read-only. Its rows are there while it is shown.
class LastSeriesTable : public QTableWidget {
    Q_OBJECT
public:
    explicit LastSeriesTable(QWidget* parent = nullptr);

    void showSummary(const ChildSummary& summary);

    // "Gespeeld op 3 februari 2026 om 16:05, ..." for the series, or that there is none.
    static QString caption(const ChildSummary& summary);
    static QString seconds(int ms);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fill();

    QList<ExerciseRecord> m_exercises;
};

} // namespace kwolte

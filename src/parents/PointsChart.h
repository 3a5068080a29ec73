#pragma once

#include "ChildSummary.h"

#include <QChartView>
#include <QColor>
#include <QMap>

namespace kwolte {

// How many exercises of each series were right, one point per series in the
// order played (numbered as in the export), a line for each kind of series:
// digits or letters, 25 or 50 cells, with or without a time limit. A kind has
// the same colour for every child. The bottom axis names the day a series was
// played; hovering over a point shows its date and time, kind and score.
// A series left half-way is not drawn: its score out of ten would look poor;
// how many were left out is said above the chart. The accessible description
// says the same in words, with each kind's dates and whether it got better.
class PointsChart : public QChartView {
    Q_OBJECT
public:
    explicit PointsChart(QWidget* parent = nullptr);

    // The series are numbered 1, 2, 3... as the export of the same period does.
    void showSummary(const ChildSummary& summary);

    // A kind's name and colour.
    static QString kindName(const SeriesPoints& series);
    static QColor kindColour(const SeriesPoints& series);
    // What the tooltip of the series numbered so says.
    QString pointText(int number) const { return m_texts.value(number); }

private:
    QMap<int, QString> m_texts;
};

} // namespace kwolte

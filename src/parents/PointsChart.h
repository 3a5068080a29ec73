#pragma once

#include "ChildSummary.h"

#include <QChartView>

namespace kwolte {

// The points of every series over time, a line for each kind and grid size
// ("cijfers, 25 vakjes", ...), dates along the bottom, 0 to 30 points up the
// side. Its accessible description says the same in words.
class PointsChart : public QChartView {
    Q_OBJECT
public:
    explicit PointsChart(QWidget* parent = nullptr);

    void showSummary(const ChildSummary& summary);

    // The line's name for a kind and grid size.
    static QString lineName(Symbols symbols, int cells);
};

} // namespace kwolte

#pragma once

#include "ChildSummary.h"

#include <QChartView>

namespace kwolte {

// How often the child was right, in per cent, for counts of 1-3, 4-6, 7-9 and
// 10 or more: a bar for digits and one for letters in each group. Its
// accessible description gives the numbers behind each bar.
class RightRateChart : public QChartView {
    Q_OBJECT
public:
    explicit RightRateChart(QWidget* parent = nullptr);

    void showSummary(const ChildSummary& summary);
};

} // namespace kwolte

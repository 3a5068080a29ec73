#pragma once

#include "ChildSummary.h"

#include <QChartView>

class QGraphicsSimpleTextItem;

namespace kwolte {

// How often the child was right, in per cent, for counts of 1-3, 4-6, 7-9 and
// 10 or more: a bar for digits and one for letters in each group. Each bar
// says how many exercises it rests on ("3 van 4"), above its end, so that the
// number stays readable at 100 %; a group without exercises says "geen"
// instead of a bar. Under each group's name: whether the child got better
// (the first half of the series shown against the second half). Its
// accessible description gives the same in words.
class RightRateChart : public QChartView {
    Q_OBJECT
public:
    explicit RightRateChart(QWidget* parent = nullptr);

    void showSummary(const ChildSummary& summary);

    // The words over the bars, as drawn: for the tests and the screenshots.
    QList<QGraphicsSimpleTextItem*> barLabels() const { return m_labels; }

private:
    void placeLabels();

    QList<QGraphicsSimpleTextItem*> m_labels;
    QList<QPointF> m_labelAt;  // in the chart's values: the bar's middle and end
};

} // namespace kwolte

#include "RightRateChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QValueAxis>

namespace kwolte {

RightRateChart::RightRateChart(QWidget* parent) : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("rightRateChart"));
    setAccessibleName(QStringLiteral("Juist per aantal"));
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->setMargins(QMargins(4, 4, 4, 4));
}

void RightRateChart::showSummary(const ChildSummary& summary)
{
    QChart* c = chart();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }

    QStringList groups;
    for (int g = 0; g < ChildSummary::Groups; ++g)
        groups << ChildSummary::groupName(g);

    auto* bars = new QBarSeries;
    QStringList words;
    for (Symbols symbols : {Symbols::Digits, Symbols::Letters}) {
        const QString kind = symbols == Symbols::Letters ? QStringLiteral("letters") : QStringLiteral("cijfers");
        auto* set = new QBarSet(kind);
        for (int g = 0; g < ChildSummary::Groups; ++g) {
            const RightRate& r = summary.rate(symbols, g);
            set->append(qRound(r.percent()));
            words << (r.asked == 0 ? QStringLiteral("%1 %2: geen oefeningen").arg(kind, groups.at(g))
                                   : QStringLiteral("%1 %2: %3 van %4 juist")
                                         .arg(kind, groups.at(g))
                                         .arg(r.right)
                                         .arg(r.asked));
        }
        bars->append(set);
    }
    bars->setLabelsVisible(true);
    bars->setLabelsFormat(QStringLiteral("@value %"));
    c->addSeries(bars);

    auto* counts = new QBarCategoryAxis;
    counts->append(groups);
    counts->setTitleText(QStringLiteral("hoe vaak het teken er stond"));
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setTickCount(6);
    percent->setLabelFormat(QStringLiteral("%d"));
    percent->setTitleText(QStringLiteral("% juist"));
    c->addAxis(counts, Qt::AlignBottom);
    c->addAxis(percent, Qt::AlignLeft);
    bars->attachAxis(counts);
    bars->attachAxis(percent);
    setAccessibleDescription(words.join(QStringLiteral("; ")));
}

} // namespace kwolte

#include "PointsChart.h"

#include <QDateTimeAxis>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <map>

namespace kwolte {

PointsChart::PointsChart(QWidget* parent) : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("pointsChart"));
    setAccessibleName(QStringLiteral("Punten per reeks"));
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->setMargins(QMargins(4, 4, 4, 4));
}

QString PointsChart::lineName(Symbols symbols, int cells)
{
    return QStringLiteral("%1, %2 vakjes")
        .arg(symbols == Symbols::Letters ? QStringLiteral("letters") : QStringLiteral("cijfers"))
        .arg(cells);
}

void PointsChart::showSummary(const ChildSummary& summary)
{
    QChart* c = chart();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }

    // One line per kind and grid size, in a fixed order so its colour stays.
    std::map<std::pair<int, int>, QLineSeries*> lines;
    for (const SeriesPoints& s : summary.series) {
        QLineSeries*& line = lines[{int(s.symbols), s.cells}];
        if (!line) {
            line = new QLineSeries;
            line->setName(lineName(s.symbols, s.cells));
            line->setPointsVisible(true);
        }
        line->append(double(s.startedAt.toMSecsSinceEpoch()), s.points);
    }

    auto* days = new QDateTimeAxis;
    days->setFormat(QStringLiteral("d-M"));
    days->setTitleText(QStringLiteral("datum"));
    auto* points = new QValueAxis;
    points->setRange(0, 30);
    points->setTickCount(7);
    points->setLabelFormat(QStringLiteral("%d"));
    points->setTitleText(QStringLiteral("punten"));
    c->addAxis(days, Qt::AlignBottom);
    c->addAxis(points, Qt::AlignLeft);

    QStringList words;
    if (summary.series.isEmpty()) {
        const QDateTime now = QDateTime::currentDateTime();
        days->setRange(now.addDays(-7), now);
        words << QStringLiteral("Nog geen reeksen.");
    } else {
        // A day on either side, so the first and last points stand free.
        const QDateTime first = summary.series.first().startedAt.toLocalTime();
        const QDateTime last = summary.series.last().startedAt.toLocalTime();
        days->setRange(first.addDays(-1), last.addDays(1));
        days->setTickCount(int(qBound(qint64(2), first.daysTo(last) / 7 + 3, qint64(8))));
    }
    for (auto& [key, line] : lines) {
        c->addSeries(line);
        line->attachAxis(days);
        line->attachAxis(points);
        const int last = int(line->at(line->count() - 1).y());
        words << QStringLiteral("%1: %2 %3, laatste %4 %5")
                     .arg(line->name())
                     .arg(line->count())
                     .arg(line->count() == 1 ? QStringLiteral("reeks") : QStringLiteral("reeksen"))
                     .arg(last)
                     .arg(last == 1 ? QStringLiteral("punt") : QStringLiteral("punten"));
    }
    setAccessibleDescription(words.join(QStringLiteral("; ")));
}

} // namespace kwolte

/*
 * Draws a child's series as one line per kind, each score brought to a mark out of ten, and puts
 * the same in words for a screen reader. showSummary throws away the old drawing, walks the
 * summary once to fill the tooltip texts and the points, and then adds the axes before the lines
 * that are attached to them. The series number, counted from 1, ties it together: it is a point's
 * x value, its place on the bottom axis and the key of its tooltip text.
 */
#include "PointsChart.h"

#include <QCategoryAxis>
#include <QCursor>
#include <QLineSeries>
#include <QLocale>
#include <QToolTip>
#include <QValueAxis>

#include <map>

namespace kwolte {

namespace {

QLocale dutch() { return QLocale(QLocale::Dutch, QLocale::Belgium); }

// The kind's place in a fixed table: letters, then 50 cells, then timed.
int kindIndex(const SeriesPoints& s)
{
    // Each property has a weight of its own, so the eight combinations give 0 to 7 without
    // overlap: letters with 50 cells and no time limit make 4 + 2 + 0 = 6. The same number picks
    // the colour and the line, so changing a weight also moves the colours.
    return (s.symbols == Symbols::Letters ? 4 : 0) + (s.cells >= 50 ? 2 : 0) + (s.timed() ? 1 : 0);
}

QString rightText(int right, int of)
{
    return QStringLiteral("%1 van %2 juist").arg(right).arg(of);
}

QString dayText(const QDateTime& t) { return dutch().toString(t.toLocalTime().date(), QStringLiteral("d MMMM")); }

} // namespace

PointsChart::PointsChart(QWidget* parent) : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("pointsChart"));
    setAccessibleName(QStringLiteral("Juist per reeks"));
    setRenderHint(QPainter::Antialiasing);
    // The view is the one stop and the one name; what it draws on is no
    // unnamed item of its own.
    viewport()->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    // Copies the name set above, so that call has to come first.
    viewport()->setAccessibleName(accessibleName());
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    QFont title = chart()->titleFont();
    title.setBold(false);
    chart()->setTitleFont(title);
}

QString PointsChart::kindName(const SeriesPoints& s)
{
    return QStringLiteral("%1, %2 vakjes, %3")
        .arg(s.symbols == Symbols::Letters ? QStringLiteral("letters") : QStringLiteral("cijfers"))
        .arg(s.cells)
        .arg(s.timed() ? QStringLiteral("%1 s").arg(s.timeLimit) : QStringLiteral("zonder tijd"));
}

QColor PointsChart::kindColour(const SeriesPoints& s)
{
    // Told apart by colour-blind eyes too (Okabe and Ito's set, and black).
    static const QRgb colours[8] = {0x0072B2, 0x56B4E9, 0x009E73, 0x000000,
                                    0xD55E00, 0xE69F00, 0xCC79A7, 0x8C6D00};
    // The table's values carry no alpha; this constructor ignores it and makes the colours opaque.
    return QColor(colours[kindIndex(s)]);
}

void PointsChart::showSummary(const ChildSummary& summary)
{
    QChart* c = chart();
    // The chart deletes its lines here, and their hover connections go with them.
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        // removeAxis hands the axis back to the caller, so without the delete every new summary
        // would leave the old axes behind.
        delete axis;
    }
    m_texts.clear();

    // A line per kind, in the order the kinds were first played.
    std::map<int, QLineSeries*> lines;
    QList<QLineSeries*> order;
    // The pointers lead into summary.series, so they must not outlive this call.
    QMap<QLineSeries*, QList<const SeriesPoints*>> drawn;
    int halfWay = 0;
    for (qsizetype i = 0; i < summary.series.size(); ++i) {
        const SeriesPoints& s = summary.series.at(i);
        const int number = int(i + 1);
        const QDateTime local = s.startedAt.toLocalTime();
        QString text = QStringLiteral("Reeks %1, %2 om %3\n%4\n")
                           .arg(number)
                           .arg(dutch().toString(local.date(), QStringLiteral("dddd d MMMM yyyy")),
                                local.toString(QStringLiteral("HH:mm")), kindName(s));
        // An unfinished series keeps its number and its text but gets no point. If the second of
        // three series of one kind was left, the line runs straight from x = 1 to x = 3.
        if (s.exercises < ChildSummary::SeriesLength) {
            ++halfWay;
            m_texts.insert(number, text + QStringLiteral("niet afgemaakt: ") + rightText(s.right, s.exercises));
            continue;
        }
        m_texts.insert(number, text + rightText(s.right, s.exercises) +
                                   QStringLiteral(" (%1 punten)").arg(s.points));
        // A kind not met before gives a null pointer, and through the reference the line made
        // below is kept in the map for the next series of that kind.
        QLineSeries*& line = lines[kindIndex(s)];
        if (!line) {
            line = new QLineSeries;
            line->setName(kindName(s));
            line->setPointsVisible(true);
            QPen pen(kindColour(s));
            pen.setWidth(2);
            line->setPen(pen);
            line->setColor(kindColour(s));
            order << line;
            connect(line, &QLineSeries::hovered, this, [this](const QPointF& point, bool state) {
                // x stands for the series number, so hovering at 2.9 looks up the text of series
                // 3.
                if (state)
                    QToolTip::showText(QCursor::pos(), pointText(qRound(point.x())), this);
                else
                    QToolTip::hideText();
            });
        }
        // Scaled to the left axis whatever the number of exercises: 9 right of 12 would stand at
        // 7.5. The 10.0 keeps the fraction.
        line->append(number, s.right * 10.0 / s.exercises);
        drawn[line] << &s;
    }

    // The series' numbers along the bottom, each day named at its first one.
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setTitleText(QStringLiteral("reeksen in de volgorde gespeeld, met de dag"));
    const int count = int(summary.series.size());
    // Half a unit on either side keeps the first and last points off the edges. Without series the
    // range is 0.5 to 1.5, so it still has a width.
    axis->setRange(0.5, std::max(count, 1) + 0.5);
    // At most about ten day names, so that they do not overlap.
    QList<int> dayStarts;
    for (int i = 0; i < count; ++i) {
        if (i == 0 || summary.series.at(i).startedAt.toLocalTime().date() !=
                          summary.series.at(i - 1).startedAt.toLocalTime().date())
            dayStarts << i;
    }
    // Rounded up: 10 days give step 1 and ten names, 11 days give step 2 and six names, 25 days
    // give step 3 and nine.
    const qsizetype step = (dayStarts.size() + 9) / 10;
    for (qsizetype d = 0; d < dayStarts.size(); d += std::max<qsizetype>(step, 1)) {
        const int i = dayStarts.at(d);
        axis->append(dayText(summary.series.at(i).startedAt), i + 1);
    }
    auto* right = new QValueAxis;
    right->setRange(0, 10);
    right->setTickCount(6);
    right->setLabelFormat(QStringLiteral("%d"));
    right->setTitleText(QStringLiteral("juist van de 10"));
    c->addAxis(axis, Qt::AlignBottom);
    c->addAxis(right, Qt::AlignLeft);

    QStringList words;
    if (summary.series.isEmpty())
        words << QStringLiteral("Nog geen reeksen.");
    for (QLineSeries* line : order) {
        c->addSeries(line);
        line->attachAxis(axis);
        line->attachAxis(right);
        // A line is made only when its first point is about to be added, so this list has at least
        // one entry and first() and last() can be asked for.
        const QList<const SeriesPoints*>& of = drawn.value(line);
        QString said = QStringLiteral("%1: %2 %3").arg(line->name()).arg(of.size()).arg(
            of.size() == 1 ? QStringLiteral("reeks") : QStringLiteral("reeksen"));
        said += of.size() == 1 ? QStringLiteral(" op %1").arg(dayText(of.first()->startedAt))
                               : QStringLiteral(" van %1 tot %2").arg(dayText(of.first()->startedAt),
                                                                      dayText(of.last()->startedAt));
        said += QStringLiteral(", eerst %1, laatst %2").arg(rightText(of.first()->right, of.first()->exercises),
                                                            rightText(of.last()->right, of.last()->exercises));
        if (of.size() >= 4) {
            // The first half of its series against the second half.
            double first = 0, second = 0;
            // With an odd number the second half gets the extra series: five split into two and
            // three. Scores of 5, 6, 7 and 8 average 5.5 and 7.5, a gain of 2. A difference under
            // one exercise counts as no change.
            const qsizetype half = of.size() / 2;
            for (qsizetype i = 0; i < of.size(); ++i)
                (i < half ? first : second) += of.at(i)->right;
            first /= half;
            second /= of.size() - half;
            said += second - first >= 1   ? QStringLiteral(", beter geworden")
                    : first - second >= 1 ? QStringLiteral(", minder goed geworden")
                                          : QStringLiteral(", even goed gebleven");
        }
        words << said;
    }
    if (halfWay > 0) {
        const QString left = halfWay == 1 ? QStringLiteral("1 reeks niet afgemaakt: niet getekend")
                                          : QStringLiteral("%1 reeksen niet afgemaakt: niet getekend").arg(halfWay);
        c->setTitle(left);
        words << left;
    } else {
        // Clears what an earlier summary with unfinished series may have left above the chart.
        c->setTitle(QString());
    }
    setAccessibleDescription(words.join(QStringLiteral("; ")));
}

} // namespace kwolte
#include "moc_PointsChart.cpp"

/*
 * Draws bars for digits and letters over groups of counts, with words above them that this code
 * places itself. showSummary clears the previous drawing, works out the trends for the axis texts,
 * then gives each bar a value, a phrase for the accessible description and, if its kind was played
 * at all, a label. placeLabels turns the stored chart values into positions on the screen, at the
 * end of showSummary and again whenever the plot area changes. m_labels and m_labelAt are filled
 * side by side, so one index must mean the same bar in both.
 */
#include "RightRateChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsSimpleTextItem>
#include <QValueAxis>

namespace kwolte {

namespace {

// Used for the bars and for the sums that place their labels; the two have to agree or the words
// drift off the bars.
constexpr double BarWidth = 0.8;  // of a group's room

QString kindWord(Symbols symbols)
{
    return symbols == Symbols::Letters ? QStringLiteral("letters") : QStringLiteral("cijfers");
}

// Under a group's name, where there is little room.
QString trendArrow(ChildSummary::Trend trend)
{
    switch (trend) {
    case ChildSummary::Trend::Better: return QStringLiteral("\u2191");
    case ChildSummary::Trend::Same: return QStringLiteral("\u2192");
    case ChildSummary::Trend::Worse: return QStringLiteral("\u2193");
    // Too little to compare gives an empty string here, while trendWord has words for it;
    // showSummary asks neither in that case.
    case ChildSummary::Trend::TooLittle: break;
    }
    return QString();
}

QString trendWord(ChildSummary::Trend trend)
{
    switch (trend) {
    case ChildSummary::Trend::Better: return QStringLiteral("beter");
    case ChildSummary::Trend::Same: return QStringLiteral("even goed");
    case ChildSummary::Trend::Worse: return QStringLiteral("minder goed");
    case ChildSummary::Trend::TooLittle: break;
    }
    return QStringLiteral("te weinig");
}

} // namespace

RightRateChart::RightRateChart(QWidget* parent) : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("rightRateChart"));
    setAccessibleName(QStringLiteral("Juist per aantal"));
    setRenderHint(QPainter::Antialiasing);
    // The view is the one stop and the one name; what it draws on is no
    // unnamed item of its own.
    viewport()->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAccessibleName(accessibleName());
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    QFont title = chart()->titleFont();
    title.setBold(false);
    chart()->setTitleFont(title);
    // Resizing moves the bars but not the labels, which are plain items on the chart, so they are
    // placed anew each time.
    connect(chart(), &QChart::plotAreaChanged, this, &RightRateChart::placeLabels);
}

void RightRateChart::showSummary(const ChildSummary& summary)
{
    QChart* c = chart();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
    // The labels are no part of the series removed above, so they are deleted here. Both lists are
    // emptied together to keep their indexes in step and to leave no pointer to a deleted label.
    qDeleteAll(m_labels);
    m_labels.clear();
    m_labelAt.clear();

    // Each group's name, and under it for each kind played whether the child
    // got better over the series shown.
    QStringList groups;
    QStringList words;
    bool anyTrend = false;
    // Index 0 is digits and 1 is letters, the same order as summary.rates and as the comparison
    // with Symbols::Letters used for the index below.
    bool played[2] = {false, false};
    for (int g = 0; g < ChildSummary::Groups; ++g)
        for (int k = 0; k < 2; ++k)
            played[k] = played[k] || summary.rates[k][g].asked > 0;
    for (int g = 0; g < ChildSummary::Groups; ++g) {
        QStringList trends;
        for (Symbols symbols : {Symbols::Digits, Symbols::Letters}) {
            if (!played[symbols == Symbols::Letters] || summary.rate(symbols, g).asked == 0)
                continue;
            const ChildSummary::Halves h = summary.halves(symbols, g);
            if (h.trend != ChildSummary::Trend::TooLittle)
                trends << QStringLiteral("%1 %2").arg(kindWord(symbols), trendArrow(h.trend));
        }
        // The axis draws its labels as rich text: a line each.
        anyTrend = anyTrend || !trends.isEmpty();
        // When digits got better and letters stayed the same, the group's name is followed by a
        // line "cijfers ↑" and a line "letters →".
        groups << (QStringList{ChildSummary::groupName(g)} + trends).join(QStringLiteral("<br>"));
    }

    auto* bars = new QBarSeries;
    bars->setBarWidth(BarWidth);
    const int kinds = 2;
    for (Symbols symbols : {Symbols::Digits, Symbols::Letters}) {
        const int k = symbols == Symbols::Letters;
        const QString kind = kindWord(symbols);
        auto* set = new QBarSet(kind);
        set->setColor(k ? QColor(0xE69F00) : QColor(0x56B4E9));
        set->setBorderColor(k ? QColor(0x8a6000) : QColor(0x0072B2));
        for (int g = 0; g < ChildSummary::Groups; ++g) {
            const RightRate& r = summary.rate(symbols, g);
            // A group without exercises still gets a 0, because a bar finds its group by its place
            // in the set; leaving it out would shift the later bars one group to the left.
            set->append(r.asked == 0 ? 0 : qRound(r.percent()));
            QString said;
            if (r.asked == 0) {
                said = QStringLiteral("%1 %2: geen oefeningen").arg(kind, ChildSummary::groupName(g));
            } else {
                said = QStringLiteral("%1 %2: %3 van %4 juist, %5 %")
                           .arg(kind, ChildSummary::groupName(g))
                           .arg(r.right)
                           .arg(r.asked)
                           .arg(qRound(r.percent()));
                const ChildSummary::Halves h = summary.halves(symbols, g);
                if (h.trend != ChildSummary::Trend::TooLittle)
                    said += QStringLiteral(", %1 (eerst %2 van %3, daarna %4 van %5)")
                                .arg(trendWord(h.trend))
                                .arg(h.first.right)
                                .arg(h.first.asked)
                                .arg(h.second.right)
                                .arg(h.second.asked);
            }
            words << said;
            // The phrase has been added by now, so the accessible description also names the
            // groups of a kind that was never played.
            if (!played[k])
                continue;  // a kind never played gets no words over its bars
            auto* label = new QGraphicsSimpleTextItem(r.asked == 0 ? QStringLiteral("geen")
                                                                   : QStringLiteral("%1 van %2").arg(r.right).arg(r.asked),
                                                      c);
            label->setBrush(r.asked == 0 ? QColor(0x60, 0x60, 0x60) : QColor(Qt::black));
            label->setZValue(20);
            m_labels << label;
            // The bar's middle: the group's room split between the kinds.
            const double middle = g - BarWidth / 2 + (k + 0.5) * BarWidth / kinds;
            // Groups lie at 0, 1, 2 and so on, each centred on its number. For group 1 the digits'
            // bar has its middle at 1 - 0.4 + 0.5 * 0.4 = 0.8 and the letters' bar at 1 - 0.4 +
            // 1.5 * 0.4 = 1.2.
            m_labelAt << QPointF(middle, r.asked == 0 ? 0 : r.percent());
        }
        bars->append(set);
    }
    c->addSeries(bars);
    c->setTitle(!anyTrend ? QString() : QStringLiteral("\u2191 beter, \u2192 even goed, \u2193 minder goed dan in de eerste helft"));

    auto* counts = new QBarCategoryAxis;
    counts->append(groups);
    counts->setTitleText(QStringLiteral("hoe vaak het teken er stond"));
    auto* percent = new QValueAxis;
    // Room above 100 % for the words over a full bar.
    percent->setRange(0, 112);
    // Ticks counted from 0 in steps of 20 fall on 0, 20, up to 100. Dividing the range to 112
    // evenly would give odd numbers.
    percent->setTickType(QValueAxis::TicksDynamic);
    percent->setTickAnchor(0);
    percent->setTickInterval(20);
    percent->setLabelFormat(QStringLiteral("%d"));
    percent->setTitleText(QStringLiteral("% juist"));
    c->addAxis(counts, Qt::AlignBottom);
    c->addAxis(percent, Qt::AlignLeft);
    bars->attachAxis(counts);
    bars->attachAxis(percent);
    setAccessibleDescription(words.join(QStringLiteral("; ")));
    // The plot area may be the same as for the last summary, and then no signal comes to place the
    // new labels.
    placeLabels();
}

// Each label stands just above its bar's end, centred on the bar.
void RightRateChart::placeLabels()
{
    // The plot area can change while the chart has no series, as before the first summary;
    // mapToPosition below needs one to know which axes to use.
    const QList<QAbstractSeries*> series = chart()->series();
    if (series.isEmpty())
        return;
    for (qsizetype i = 0; i < m_labels.size(); ++i) {
        QGraphicsSimpleTextItem* label = m_labels.at(i);
        const QPointF end = chart()->mapToPosition(m_labelAt.at(i), series.first());
        // On two lines when the bar is too narrow for one.
        const double bar = chart()->plotArea().width() / ChildSummary::Groups * BarWidth / 2;
        // An earlier placement may have split the text. It is joined again before measuring, so
        // that a label returns to one line once the window is wide enough.
        QString text = label->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
        label->setText(text);
        // In a plot 500 wide with four groups a bar is 500 / 4 * 0.8 / 2 = 50 wide, so a text
        // wider than 45 is split. "geen" has no " van " and stays whole.
        if (label->boundingRect().width() > 0.9 * bar)
            label->setText(text.replace(QStringLiteral(" van "), QStringLiteral("\nvan ")));
        const QRectF box = label->boundingRect();
        // y grows downwards, so taking off the height puts the box above the bar's end, with 2 to
        // spare; a label on two lines reaches higher.
        label->setPos(end.x() - box.width() / 2, end.y() - box.height() - 2);
    }
}

} // namespace kwolte
#include "moc_RightRateChart.cpp"

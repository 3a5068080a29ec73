/*
 * Shows the exercises of a child's last series as a read-only table, with a sentence above it made
 * by caption(). The exercises handed to showSummary are kept in m_exercises apart from the cells,
 * which fill() makes from them when the table is shown or gets a new summary while visible. Hiding
 * throws the cells away but keeps the exercises, so the next showing can build them again.
 */
#include "LastSeriesTable.h"

#include <QHeaderView>
#include <QLocale>

#include <algorithm>

namespace kwolte {

namespace {

const QLocale& dutch()
{
    static const QLocale locale(QLocale::Dutch, QLocale::Belgium);
    return locale;
}

// The vertical centring is added here, so a caller that asks for AlignRight need not think of it.
// The flags leave out ItemIsEditable; the caller must hand the item to the table, which then owns
// it.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

LastSeriesTable::LastSeriesTable(QWidget* parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("lastSeriesTable"));
    setAccessibleName(QStringLiteral("Oefeningen van de laatste reeks"));
    setColumnCount(8);
    setHorizontalHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Soort"), QStringLiteral("Teken"),
                               QStringLiteral("Stond er"), QStringLiteral("Antwoord"), QStringLiteral("Juist"),
                               QStringLiteral("Punten"), QStringLiteral("Tijd")});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(false);  // Tab leaves the table, the arrows move inside it
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setAlternatingRowColors(true);
}

// One decimal with the Dutch comma: 2340 ms becomes "2,3 s".
QString LastSeriesTable::seconds(int ms)
{
    return dutch().toString(ms / 1000.0, 'f', 1) + QStringLiteral(" s");
}

QString LastSeriesTable::caption(const ChildSummary& summary)
{
    // Both lists must hold something before last() and first() are called below; on an empty list
    // those calls are not allowed.
    if (summary.series.isEmpty() || summary.lastSeries.isEmpty())
        return QStringLiteral("Nog geen reeks gespeeld.");
    const SeriesPoints& s = summary.series.last();
    // The time limit is read from the first exercise and given for the series as a whole; 0 means
    // it was played without one.
    const ExerciseRecord& first = summary.lastSeries.first();
    const QString limit = first.timeLimit == 0 ? QStringLiteral("zonder tijd")
                                               : QStringLiteral("%1 seconden per oefening").arg(first.timeLimit);
    return QStringLiteral("Gespeeld op %1, %2 vakjes, %3: %4 van %5 juist, %6 %7.")
        .arg(dutch().toString(s.startedAt.toLocalTime(), QStringLiteral("d MMMM yyyy 'om' HH:mm")))
        .arg(s.cells)
        .arg(limit)
        .arg(std::count_if(summary.lastSeries.begin(), summary.lastSeries.end(),
                           [](const ExerciseRecord& e) { return e.right; }))
        .arg(summary.lastSeries.size())
        .arg(s.points)
        .arg(s.points == 1 ? QStringLiteral("punt") : QStringLiteral("punten"));
}

void LastSeriesTable::showSummary(const ChildSummary& summary)
{
    // Kept even while hidden: showEvent fills the table from it later.
    m_exercises = summary.lastSeries;
    if (isVisible())
        fill();
}

// Filled while it is shown only: a hidden tab's cells would otherwise be
// listed to a screen reader as if they were on the screen.
void LastSeriesTable::showEvent(QShowEvent* event)
{
    fill();
    QTableWidget::showEvent(event);
}

void LastSeriesTable::hideEvent(QHideEvent* event)
{
    QTableWidget::hideEvent(event);
    // Only the cells go; m_exercises stays for the next showEvent.
    clearContents();
    setRowCount(0);
}

void LastSeriesTable::fill()
{
    const QList<ExerciseRecord>& summaryLast = m_exercises;
    clearContents();
    setRowCount(int(summaryLast.size()));
    for (int row = 0; row < summaryLast.size(); ++row) {
        const ExerciseRecord& e = summaryLast.at(row);
        setItem(row, 0, cell(QString::number(e.number)));
        setItem(row, 1, cell(e.symbols == Symbols::Letters ? QStringLiteral("letter") : QStringLiteral("cijfer")));
        setItem(row, 2, cell(e.symbol));
        setItem(row, 3, cell(QString::number(e.trueCount)));
        // The answer is optional: an exercise without one shows "(geen)" and is not dereferenced.
        setItem(row, 4, cell(e.answer ? *e.answer : QStringLiteral("(geen)")));
        setItem(row, 5, cell(e.right ? QStringLiteral("ja") : QStringLiteral("nee")));
        setItem(row, 6, cell(QString::number(e.points)));
        setItem(row, 7, cell(seconds(e.tookMs), Qt::AlignRight));
    }
}

} // namespace kwolte
#include "moc_LastSeriesTable.cpp"

/*
 * Adds up judged exercises into totals per series and per child, then derives the medians and
 * trends from those totals. The builder takes exercises one at a time and looks up their series by
 * id, so exercises of two series may alternate and still land in the right entry. finish copies
 * the running state and adds the median. since and halves work from the counts and answer times
 * kept with each series, so neither needs the exercises again.
 */
#include "ChildSummary.h"

#include <algorithm>
#include <limits>

namespace kwolte {

void ChildSummaryBuilder::add(const QString& id, const QDateTime& playedAt, Symbols symbols, int cells,
                                int timeLimit, qlonglong points, int trueCount, bool right, bool answered, int tookMs)
{
    auto found = m_seriesAt.constFind(id);
    if (found == m_seriesAt.constEnd()) {
        // The size before the append is the index the new entry gets. An index stays right when
        // the list grows and moves its entries; a pointer would not.
        found = m_seriesAt.insert(id, m_s.series.size());
        SeriesPoints added;
        added.series = id;
        added.startedAt = playedAt;
        added.symbols = symbols;
        added.cells = cells;
        added.timeLimit = timeLimit;
        m_s.series.append(added);
    }
    SeriesPoints& series = m_s.series[*found];
    // A file written by hand may hold any number: summed wide, held to an int.
    points = std::clamp(points, -(1LL << 40), 1LL << 40);
    // With 3000000000 points added to a series at 0, the sum fits in 64 bits and is stored as
    // 2147483647.
    series.points = int(std::clamp<qlonglong>(series.points + points, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
    ++series.exercises;
    series.right += right ? 1 : 0;
    // Letters pick row 1, digits row 0. The exercise's own kind counts here, so a series that
    // changed kind has counts in both rows.
    RightRate& ofSeries = series.rates[symbols == Symbols::Letters][ChildSummary::groupOf(trueCount)];
    ++ofSeries.asked;
    ofSeries.right += right ? 1 : 0;
    // The kind may change within a series (the settings panel stays usable);
    // such a series counts as digits.
    if (symbols == Symbols::Digits)
        series.symbols = Symbols::Digits;
    RightRate& rate = m_s.rates[symbols == Symbols::Letters][ChildSummary::groupOf(trueCount)];
    ++rate.asked;
    rate.right += right ? 1 : 0;
    if (answered) {
        m_answeredMs.append(tookMs);
        series.answeredMs.append(tookMs);
    }
    ++m_s.exercises;
}

void ChildSummaryBuilder::add(const ExerciseRecord& e)
{
    add(e.series, e.playedAt, e.symbols, e.cells, e.timeLimit, e.points, e.trueCount, e.right, e.answer.has_value(),
        e.tookMs);
}

ChildSummary ChildSummaryBuilder::finish() const
{
    ChildSummary s = m_s;
    if (const auto ms = ChildSummary::median(m_answeredMs))
        s.medianSeconds = *ms / 1000;
    return s;
}

int ChildSummary::groupOf(int trueCount)
{
    if (trueCount <= 3)
        return 0;
    if (trueCount <= 6)
        return 1;
    if (trueCount <= 9)
        return 2;
    return 3;
}

QString ChildSummary::groupName(int group)
{
    static const char* const names[Groups] = {"1-3", "4-6", "7-9", "10 of meer"};
    return group >= 0 && group < Groups ? QString::fromLatin1(names[group]) : QString();
}

ChildSummary ChildSummary::since(const QDateTime& from) const
{
    if (!from.isValid())
        return *this;
    ChildSummary s;
    s.lastSeries = lastSeries;
    QList<int> answered;
    for (const SeriesPoints& p : series) {
        // A series is kept or dropped whole, by its first exercise.
        if (p.startedAt < from)
            continue;
        s.series.append(p);
        s.exercises += p.exercises;
        for (int k = 0; k < 2; ++k) {
            for (int g = 0; g < Groups; ++g) {
                s.rates[k][g].asked += p.rates[k][g].asked;
                s.rates[k][g].right += p.rates[k][g].right;
            }
        }
        // Medians of separate series cannot be combined into one, so the times themselves are
        // gathered.
        answered += p.answeredMs;
    }
    if (const auto ms = median(answered))
        s.medianSeconds = *ms / 1000;
    if (s.series.isEmpty())
        s.lastSeries.clear();
    return s;
}

ChildSummary::Halves ChildSummary::halves(Symbols symbols, int group) const
{
    Halves h;
    if (series.isEmpty())
        return h;
    // The middle of the time from the first series to the last.
    const qint64 first = series.first().startedAt.toMSecsSinceEpoch();
    // Halves of time, not of the number of series: starts on days 0, 1 and 10 split at day 5, two
    // against one. This relies on the oldest series being first. A lone series falls in the first
    // half, which leaves the trend at TooLittle.
    const qint64 middle = first + (series.last().startedAt.toMSecsSinceEpoch() - first) / 2;
    const int k = symbols == Symbols::Letters;
    for (const SeriesPoints& p : series) {
        RightRate& half = p.startedAt.toMSecsSinceEpoch() <= middle ? h.first : h.second;
        half.asked += p.rates[k][group].asked;
        half.right += p.rates[k][group].right;
    }
    if (h.first.asked < TrendMinimum || h.second.asked < TrendMinimum)
        return h;
    const double change = h.second.percent() - h.first.percent();
    // A change of exactly the step counts: 50 to 60 percent is Better, 50 to 41 is Same.
    h.trend = change >= TrendStep ? Trend::Better : change <= -TrendStep ? Trend::Worse : Trend::Same;
    return h;
}

std::optional<double> ChildSummary::median(QList<int> values)
{
    if (values.isEmpty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    if (n % 2 == 1)
        return values.at(n / 2);
    // Going through double keeps the half, 3 and 4 giving 3.5, and keeps two large values from
    // overflowing an int.
    return (double(values.at(n / 2 - 1)) + values.at(n / 2)) / 2;
}

} // namespace kwolte

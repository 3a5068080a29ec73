#include "ChildSummary.h"

#include <algorithm>

namespace kwolte {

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
    return (double(values.at(n / 2 - 1)) + values.at(n / 2)) / 2;
}

} // namespace kwolte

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

#pragma once

#include "ExerciseRecord.h"

#include <QList>

#include <optional>

namespace kwolte {

// The points of one series, as the parents' window plots them.
struct SeriesPoints {
    QString series;
    QDateTime startedAt;  // its first exercise
    Symbols symbols = Symbols::Digits;
    int cells = 25;
    int points = 0;
    int exercises = 0;
};

// How often a child was right among the exercises of one kind.
struct RightRate {
    int asked = 0;
    int right = 0;
    // 0..100; 0 when nothing was asked.
    double percent() const { return asked == 0 ? 0 : 100.0 * right / asked; }
};

// What the parents' window shows of one child.
struct ChildSummary {
    // True counts are grouped as 1-3, 4-6, 7-9 and 10 or more.
    static constexpr int Groups = 4;
    static int groupOf(int trueCount);
    static QString groupName(int group);

    int exercises = 0;
    QList<SeriesPoints> series;          // oldest first
    RightRate rates[2][Groups];          // [digits, letters][group]
    std::optional<double> medianSeconds; // of the exercises that got an answer
    QList<ExerciseRecord> lastSeries;    // its exercises in order

    const RightRate& rate(Symbols symbols, int group) const { return rates[symbols == Symbols::Letters][group]; }

    // The middle value, or the mean of the two middle values; none for none.
    static std::optional<double> median(QList<int> values);
};

} // namespace kwolte

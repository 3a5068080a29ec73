#pragma once

#include "ExerciseRecord.h"

#include <QHash>
#include <QList>

#include <optional>

namespace kwolte {

// How often a child was right among the exercises of one kind.
struct RightRate {
    int asked = 0;
    int right = 0;
    // 0..100; 0 when nothing was asked.
    double percent() const { return asked == 0 ? 0 : 100.0 * right / asked; }
};

// True counts are grouped as 1-3, 4-6, 7-9 and 10 or more.
constexpr int CountGroups = 4;

// One series, as the parents' window plots it. Its kind is the grid's symbols,
// size and time limit of its first exercise (the settings panel stays usable
// during a series; a series that changed symbols counts as digits).
struct SeriesPoints {
    QString series;
    QDateTime startedAt;  // its first exercise
    Symbols symbols = Symbols::Digits;
    int cells = 25;
    int timeLimit = 0;  // seconds, 0 for none
    int points = 0;
    int exercises = 0;
    int right = 0;
    RightRate rates[2][CountGroups];  // [digits, letters][group]
    QList<int> answeredMs;            // of the exercises that got an answer

    bool timed() const { return timeLimit > 0; }
};

// What the parents' window shows of one child.
struct ChildSummary {
    static constexpr int Groups = CountGroups;
    // Exercises in a whole series; a series with fewer was left half-way.
    static constexpr int SeriesLength = 10;
    static int groupOf(int trueCount);
    static QString groupName(int group);

    int exercises = 0;
    QList<SeriesPoints> series;          // oldest first
    RightRate rates[2][Groups];          // [digits, letters][group]
    std::optional<double> medianSeconds; // of the exercises that got an answer
    QList<ExerciseRecord> lastSeries;    // its exercises in order

    const RightRate& rate(Symbols symbols, int group) const { return rates[symbols == Symbols::Letters][group]; }

    // The same of the series started at or after `from` only (the last
    // series' exercises stay: they belong to the newest series).
    ChildSummary since(const QDateTime& from) const;

    // Whether the child got better at a kind and group: the series of the
    // first half of their time against those of the second half.
    enum class Trend { TooLittle, Better, Same, Worse };
    struct Halves {
        RightRate first;
        RightRate second;
        Trend trend = Trend::TooLittle;
    };
    Halves halves(Symbols symbols, int group) const;
    // Each half needs this many exercises before it says anything.
    static constexpr int TrendMinimum = 3;
    // A difference smaller than this (percentage points) is "the same".
    static constexpr double TrendStep = 10;

    // The middle value, or the mean of the two middle values; none for none.
    static std::optional<double> median(QList<int> values);
};

// Gathers a summary from a child's exercises in the order they were played,
// wherever they are read from (this computer's history or a class server).
class ChildSummaryBuilder {
public:
    void add(const QString& series, const QDateTime& playedAt, Symbols symbols, int cells, int timeLimit,
             qlonglong points, int trueCount, bool right, bool answered, int tookMs);
    void add(const ExerciseRecord& e);
    // The summary so far; lastSeries is the caller's to fill.
    ChildSummary finish() const;

private:
    ChildSummary m_s;
    QHash<QString, qsizetype> m_seriesAt;
    QList<int> m_answeredMs;
};

} // namespace kwolte

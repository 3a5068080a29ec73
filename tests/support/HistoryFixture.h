#pragma once

#include "ExerciseRecord.h"

#include <QList>

// The play history the parents' window is tested and photographed with:
// three children over the four weeks from Monday 5 January 2026.
//   Anna   digits, 25 cells, timed (7 s): twice a week (Mon, Thu), 8 series,
//          getting better: in series k she counts up to 3 + k right.
//   Bram   letters, 50 cells, untimed: Wednesdays, 4 series, always up to 6.
//   Chloë  digits 25 untimed and letters 25 timed in turn, Mon, Wed and Fri,
//          12 series, up to 2 + k/2; the last series stops after 5 exercises.
// Every series asks the counts 2, 5, 8, 11, 3, 6, 9, 12, 1, 4 in that order;
// an answer is right when the count is within the child's reach, else it is
// one less than the count, or none (the time ran out) for an odd exercise
// of a timed series. Exercise j of a series is judged j * 20 s after it began
// and took 1500 ms + 400 ms for every symbol in the grid.
class HistoryFixture {
public:
    static QList<kwolte::ExerciseRecord> threeChildren();
    // Stores the exercises in a new history file; false on any failure.
    static bool write(const QString& file, const QList<kwolte::ExerciseRecord>& exercises);

    static constexpr int Counts[10] = {2, 5, 8, 11, 3, 6, 9, 12, 1, 4};
};

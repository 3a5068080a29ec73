#pragma once

#include <QString>
#include <QStringList>

namespace kwolte {

class RandomSource;

enum class Symbols { Digits, Letters };

// One built grid: the target, the cell texts and the true count.
struct Grid {
    int intOpdracht = 0;      // target number: 1..9 or 1..21
    QString txtOpdracht;      // the target number as decimal text
    QString txtOpdracht2;     // the target letter (letters only)
    QString lblKwolte;        // the symbol the question shows
    QStringList cells;        // N texts, index order
    QString txtKwolte;        // the count as decimal text, never "0"
    int attempts = 0;         // how many times the grid was begun
};

// Builds a grid the way the game always has: a reseed before every draw, and
// after every cell the test that starts the grid again with a new target while
// the count is still 0. So cell 0 always holds the target and the count is at
// least 1.
class GridBuilder {
public:
    static constexpr int DigitRange = 9;
    static constexpr int LetterRange = 21;

    // cellCount 0 means neither grid size is selected: only the target is drawn.
    static Grid build(RandomSource& random, Symbols symbols, int cellCount);

    // "a" .. "z" without c, j, q, x and y; number 1..21.
    static QString letter(int number);
};

} // namespace kwolte

#pragma once

#include <QString>
#include <QStringList>

namespace kwolte {

class RandomSource;

enum class Symbols { Digits, Letters };

// One built grid: the target, the cell texts and the true count.
struct Grid {
    int target = 0;       // the target's number: 1..9, or 1..21 for a letter
    QString symbol;       // the target as the question and the cells show it
    QStringList cells;    // N texts, index order
    QString count;        // the true count as decimal text, never "0"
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

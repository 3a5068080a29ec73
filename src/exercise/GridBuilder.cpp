/*
 * Draws a target and then the cells one by one, counting matches on the way, and begins again with
 * a new target when the first cell misses.
 */
#include "GridBuilder.h"

#include "RandomSource.h"

namespace kwolte {

QString GridBuilder::letter(int number)
{
    // Its length must equal LetterRange. Numbers count from 1, so 3 gives "d" (c is left out) and
    // 21 gives "z".
    static const char* const letters = "abdefghiklmnoprstuvwz";
    if (number < 1 || number > LetterRange)
        return QString();
    return QString(QLatin1Char(letters[number - 1]));
}

Grid GridBuilder::build(RandomSource& random, Symbols symbols, int cellCount)
{
    const int range = symbols == Symbols::Digits ? DigitRange : LetterRange;
    Grid grid;
    grid.cells.reserve(cellCount);

    int count = 0;
    bool restart = true;
    while (restart) {
        restart = false;
        count = 0;
        grid.cells.clear();
        random.reseed();
        grid.target = random.draw(range);

        for (int vak = 0; vak < cellCount; ++vak) {
            random.reseed();
            const int getal = random.draw(range);
            if (getal == grid.target)
                ++count;
            // Once cell 0 has matched, count stays at 1 or more, so later cells may hold anything
            // without causing a restart.
            if (count == 0) {
                restart = true;  // cell 0 missed the target: begin again
                break;
            }
            grid.cells.append(symbols == Symbols::Digits ? QString::number(getal) : letter(getal));
        }
    }
    grid.count = QString::number(count);
    grid.symbol = symbols == Symbols::Digits ? QString::number(grid.target) : letter(grid.target);
    return grid;
}

} // namespace kwolte

#include "GridBuilder.h"

#include "RandomSource.h"

namespace kwolte {

QString GridBuilder::letter(int number)
{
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
        ++grid.attempts;
        count = 0;
        grid.cells.clear();
        random.reseed();
        grid.intOpdracht = random.draw(range);
        grid.txtOpdracht = QString::number(grid.intOpdracht);
        if (symbols == Symbols::Letters)
            grid.txtOpdracht2 = letter(grid.intOpdracht);

        for (int vak = 0; vak < cellCount; ++vak) {
            random.reseed();
            const int getal = random.draw(range);
            if (getal == grid.intOpdracht)
                ++count;
            if (count == 0) {
                restart = true;  // cell 0 missed the target: begin again
                break;
            }
            grid.cells.append(symbols == Symbols::Digits ? QString::number(getal) : letter(getal));
        }
    }
    grid.txtKwolte = QString::number(count);
    grid.lblKwolte = symbols == Symbols::Digits ? grid.txtOpdracht : grid.txtOpdracht2;
    return grid;
}

} // namespace kwolte

#pragma once

#include <QString>

namespace kwolte {

// What the game says aloud, for children who cannot read the question yet.
// Plain Dutch sentences; forEspeak() adds what the speech synthesiser needs to
// pronounce them right.
namespace SpokenTexts {

// The question for the symbol the question label shows: a digit "1".."9"
// ("Hoeveel keer zie je het cijfer drie in de gele vakjes?") or a letter
// ("Hoeveel keer zie je de letter K in de gele vakjes?"). Empty for anything
// else (an empty label before a series starts), so nothing is said.
QString question(const QString& symbol);

// "Goed zo!"
QString right();

// "Jammer, er waren er zes." for a count of 2 and more, "Jammer, er was er
// maar één." for 1 and "Jammer, er waren er geen." for 0 (the game's count is
// never 0; the sentence is there so no count is left unsaid).
QString wrong(int count);

// A whole number 0..99 in Dutch words: "nul", "één", "twee", ..., "twaalf",
// "eenentwintig", "tweeëntwintig", ..., "negenennegentig". Any other number
// comes back in digits.
QString numberWord(int n);

// The sentence as espeak-ng's Dutch voice has to be given it to say it right:
// it reads "gele" with a mute first e, the letter S in the middle of a
// sentence as a bare hiss and the letter U without stress.
QString forEspeak(const QString& sentence);

} // namespace SpokenTexts
} // namespace kwolte

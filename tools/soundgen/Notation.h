#pragma once

#include <map>
#include <string>
#include <vector>

namespace soundgen {

struct Note {
    int start;   // ticks
    int length;  // ticks
    int pitch;   // MIDI note number
};

// Reads melodies written in a small part of ABC notation:
//   C..B = the octave from middle C, c..b the one above, ' and , move an octave;
//   ^ sharp, _ flat, = natural (each lasts to the end of the bar, as in ABC);
//   a number after a note multiplies the unit length, /2 or / halves it, 3/2 ...;
//   z is a rest, - ties to the next note, (3 makes a triplet, | ends a bar.
// The key signature is given as sharps (positive) or flats (negative).
class Notation {
public:
    Notation(int unitTicks, int keySharps) : m_unit(unitTicks), m_key(keySharps) {}

    // Appends the notes of text starting at tick; returns the tick after it.
    // barLengths, when given, receives the length of every bar closed by "|".
    int read(const std::string& text, int tick, std::vector<Note>& out,
             std::vector<int>* barLengths = nullptr) const;

private:
    int keyAccidental(char letter) const;

    int m_unit;
    int m_key;
};

} // namespace soundgen

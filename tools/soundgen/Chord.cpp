/*
 * Reads chord symbols and turns them into MIDI pitches. Chord::parse() stores the root and bass as
 * pitch classes from 0 to 11, chordBars() lays parsed chords out in time, and voicing() and
 * bassNote() settle the octave only when asked, from the low they are given. A chord that cannot
 * be read throws std::runtime_error.
 */
#include "Chord.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace soundgen {

namespace {

int pitchClass(const std::string& s, size_t& i)
{
    // A letter's position is its distance from C in semitones: D is 2, F is 5. The spaces hold the
    // places of the black keys, hence the test for ' ' below.
    static const std::string letters = "C D EF G A B";
    const size_t at = i < s.size() ? letters.find(s[i]) : std::string::npos;
    if (at == std::string::npos || s[i] == ' ')
        throw std::runtime_error("not a chord: " + s);
    int pc = int(at);
    ++i;
    if (i < s.size() && s[i] == '#') {
        ++pc;
        ++i;
    } else if (i < s.size() && s[i] == 'b') {
        --pc;
        ++i;
    }
    // Wraps Cb from -1 to 11 and B# from 12 to 0.
    return (pc + 12) % 12;
}

} // namespace

Chord Chord::parse(const std::string& symbol)
{
    Chord c;
    size_t i = 0;
    c.root = pitchClass(symbol, i);
    const size_t slash = symbol.find('/', i);
    const std::string quality = symbol.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
    if (quality.empty())
        c.intervals = {0, 4, 7};
    else if (quality == "m")
        c.intervals = {0, 3, 7};
    else if (quality == "7")
        c.intervals = {0, 4, 7, 10};
    else if (quality == "m7")
        c.intervals = {0, 3, 7, 10};
    else if (quality == "dim")
        c.intervals = {0, 3, 6};
    else
        throw std::runtime_error("unknown chord: " + symbol);
    c.bass = c.root;
    if (slash != std::string::npos) {
        size_t j = slash + 1;
        c.bass = pitchClass(symbol, j);
    }
    return c;
}

std::vector<int> Chord::voicing(int low) const
{
    std::vector<int> notes;
    for (int interval : intervals) {
        // The remainder of a negative number is negative in C++, so 12 is added before the second
        // %. With low 55, C gives -7, then 5, so 60; the C major triad comes out as 55, 60, 64.
        int p = low + ((root + interval - low) % 12 + 12) % 12;
        notes.push_back(p);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

int Chord::bassNote(int low, bool fifth) const
{
    const int pc = fifth ? (root + 7) % 12 : bass;
    return low + ((pc - low) % 12 + 12) % 12;
}

std::vector<ChordSpan> chordBars(const std::string& text, int barTicks, int& tick)
{
    std::vector<ChordSpan> spans;
    std::stringstream bars(text);
    std::string bar;
    while (std::getline(bars, bar, '|')) {
        std::stringstream words(bar);
        std::vector<std::string> symbols;
        for (std::string w; words >> w;)
            symbols.push_back(w);
        // An empty bar takes no time, so a closing "|" adds nothing.
        if (symbols.empty())
            continue;
        const int each = barTicks / int(symbols.size());
        for (size_t k = 0; k < symbols.size(); ++k)
            spans.push_back({tick + int(k) * each, each, Chord::parse(symbols[k])});
        tick += barTicks;
    }
    return spans;
}

} // namespace soundgen

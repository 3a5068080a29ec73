#pragma once

#include <string>
#include <vector>

namespace soundgen {

// A chord symbol such as "G", "Em", "D7", "Am7", "F#m" or "G/B".
struct Chord {
    int root = 0;  // pitch class, C = 0
    int bass = 0;  // pitch class of the lowest note
    std::vector<int> intervals;

    static Chord parse(const std::string& symbol);

    // The chord's tones placed between low (inclusive) and low + 12, rising.
    std::vector<int> voicing(int low) const;
    // The bass note (or its fifth) between low and low + 12.
    int bassNote(int low, bool fifth = false) const;
};

// A chord that sounds from start for length ticks.
struct ChordSpan {
    int start;
    int length;
    Chord chord;
};

// "G | D7 | C G | D G": one bar per "|"; several symbols share a bar evenly.
// Returns the spans and moves tick past the last bar.
std::vector<ChordSpan> chordBars(const std::string& text, int barTicks, int& tick);

} // namespace soundgen

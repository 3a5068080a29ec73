#pragma once

#include "Chord.h"
#include "MidiFile.h"
#include "Notation.h"

#include <string>
#include <vector>

namespace soundgen {

// What an accompaniment part plays in every bar, relative to the bar's start.
struct Hit {
    enum What { Bass, Root, Fifth, Chord, Tone };
    int offset;
    int length;
    What what;
    int velocity = 0;  // added to the part's velocity
    int tone = 0;      // for Tone: index into the voicing, past its end an octave up
};

struct Pattern {
    std::vector<Hit> hits;
    int low = 55;   // lowest note of the voicing (Chord, Tone) or of the bass
    int strum = 0;  // ticks between the notes of a chord, low to high
};

// Builds one tune: parts on their own channels, melodies in notation, chords
// played by patterns. Velocities are kept moderate: this is background music.
class Arrangement {
public:
    Arrangement(const std::string& title, double quarterBpm, int barTicks, int numerator,
                int denominator);

    // A melodic part on the next free channel (drums keep channel 10).
    int part(const std::string& name, int program, int volume, int pan, int reverb = 40);
    int drums(const std::string& name, int volume);

    // Plays text from tick; notes on the bar's first beat are a little louder.
    // legato is the share of each note's length that sounds. Returns the end.
    int melody(int part, const Notation& notation, const std::string& text, int tick, int velocity,
               int transpose = 0, double legato = 0.9);
    void pattern(int part, const std::vector<ChordSpan>& spans, const Pattern& pattern, int velocity);
    // A chord held to the end, with its bass note an octave or two below.
    void hold(int part, int tick, int length, const Chord& chord, int low, int velocity);
    void note(int part, int tick, int length, int pitch, int velocity);
    void control(int part, int tick, int controller, int value);

    int barTicks() const { return m_barTicks; }
    // Where the first bar begins, when a pickup comes before it.
    void startBarsAt(int tick) { m_barOrigin = tick; }
    // Lets the last notes ring out before the file ends.
    void endAt(int tick) { m_end = tick; }
    MidiFile& file();
    const std::string& title() const { return m_title; }

private:
    struct Part {
        int track;
        int channel;
    };

    std::string m_title;
    int m_barTicks;
    MidiFile m_file;
    std::vector<Part> m_parts;
    int m_nextChannel = 0;
    int m_end = 0;
    int m_barOrigin = 0;
};

} // namespace soundgen

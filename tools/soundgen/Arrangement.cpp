/*
 * Turns melody text and chord patterns into MIDI events on the tracks of one file. Parts come
 * first: part() and drums() each add a track and return an index, by which the playing calls find
 * track and channel. Melodies, patterns and held chords all end in note(). When used,
 * startBarsAt() has to come before melody(), which finds its downbeats from that origin, and
 * endAt() before file(), which applies it.
 */
#include "Arrangement.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace soundgen {

Arrangement::Arrangement(const std::string& title, double quarterBpm, int barTicks, int numerator,
                         int denominator)
    : m_title(title), m_barTicks(barTicks)
{
    MidiTrack& c = m_file.conductor();
    c.name(title);
    c.tempo(0, quarterBpm);
    c.timeSignature(0, numerator, denominator);
}

int Arrangement::part(const std::string& name, int program, int volume, int pan, int reverb)
{
    // Channels count from 0 here, so 9 is MIDI channel 10, which General MIDI keeps for
    // percussion.
    if (m_nextChannel == 9)
        ++m_nextChannel;
    if (m_nextChannel > 15)
        throw std::runtime_error("too many parts in " + m_title);
    const int channel = m_nextChannel++;
    MidiTrack& t = m_file.addTrack();
    t.name(name);
    t.program(0, channel, program);
    t.control(0, channel, 7, volume);
    t.control(0, channel, 10, pan);
    t.control(0, channel, 91, reverb);
    t.control(0, channel, 93, 0);  // no chorus: it blurs the little ones' tunes
    // The + 1 steps over the conductor track: the first part gets index 0 and track 1.
    m_parts.push_back({int(m_parts.size()) + 1, channel});
    return int(m_parts.size()) - 1;
}

int Arrangement::drums(const std::string& name, int volume)
{
    MidiTrack& t = m_file.addTrack();
    t.name(name);
    t.control(0, 9, 7, volume);
    t.control(0, 9, 91, 30);
    m_parts.push_back({int(m_parts.size()) + 1, 9});
    return int(m_parts.size()) - 1;
}

void Arrangement::note(int part, int tick, int length, int pitch, int velocity)
{
    // at() throws for an index that no part has; a negative one turns into a huge size_t and
    // throws too.
    const Part& p = m_parts.at(size_t(part));
    m_file.track(p.track).note(tick, length, p.channel, pitch, velocity);
}

void Arrangement::control(int part, int tick, int controller, int value)
{
    const Part& p = m_parts.at(size_t(part));
    m_file.track(p.track).control(tick, p.channel, controller, value);
}

int Arrangement::melody(int part, const Notation& notation, const std::string& text, int tick,
                        int velocity, int transpose, double legato)
{
    // All notes are read and the bar lengths checked before the first note is written, so a
    // refused melody adds nothing to its track.
    std::vector<Note> notes;
    std::vector<int> bars;
    const int end = notation.read(text, tick, notes, &bars);
    // A slip of the pen in a tune shifts everything after it: refuse it.
    for (size_t k = 0; k < bars.size(); ++k)
        if (bars[k] != m_barTicks)
            throw std::runtime_error(m_title + ": bar " + std::to_string(k + 1) + " of a melody lasts " +
                                     std::to_string(bars[k]) + " ticks, not " + std::to_string(m_barTicks));
    for (const Note& n : notes) {
        const bool downbeat = (n.start - m_barOrigin) % m_barTicks == 0;
        // With legato 0.9 a note of 480 ticks sounds for 432; very short notes get at least 30.
        const int length = std::max(30, int(n.length * legato));
        note(part, n.start, length, n.pitch + transpose, velocity + (downbeat ? 8 : 0));
    }
    return end;
}

void Arrangement::pattern(int part, const std::vector<ChordSpan>& spans, const Pattern& pattern,
                          int velocity)
{
    for (const ChordSpan& span : spans) {
        // Steps back to the start of the bar, so hits keep their place when a chord enters
        // halfway: with bars of 1440 ticks, a span from 720 to 1440 begins at bar 0, skips the hit
        // at offset 0 and plays the one at 720.
        const int firstBar = span.start - span.start % m_barTicks;
        bool firstBass = true;
        for (int bar = firstBar; bar < span.start + span.length; bar += m_barTicks) {
            for (const Hit& hit : pattern.hits) {
                const int at = bar + hit.offset;
                if (at < span.start || at >= span.start + span.length)
                    continue;
                const int v = velocity + hit.velocity;
                const std::vector<int> voicing = span.chord.voicing(pattern.low);
                switch (hit.what) {
                case Hit::Bass:
                    // The first Bass hit of a span plays the chord's bass, later ones the fifth
                    // above its root; the next span starts over.
                    note(part, at, hit.length, span.chord.bassNote(pattern.low, !firstBass), v);
                    firstBass = false;
                    break;
                case Hit::Root:
                    note(part, at, hit.length, span.chord.bassNote(pattern.low), v);
                    break;
                case Hit::Fifth:
                    note(part, at, hit.length, span.chord.bassNote(pattern.low, true), v);
                    break;
                case Hit::Chord:
                    // Each note starts strum ticks after the one below it and is shortened by as
                    // much, so they all end together.
                    for (size_t k = 0; k < voicing.size(); ++k)
                        note(part, at + int(k) * pattern.strum, hit.length - int(k) * pattern.strum,
                             voicing[k], v);
                    break;
                case Hit::Tone: {
                    const size_t n = voicing.size();
                    // In a triad, tone 4 becomes voicing[1] one octave up.
                    const int octave = hit.tone / int(n);
                    note(part, at, hit.length, voicing[size_t(hit.tone) % n] + 12 * octave, v);
                    break;
                }
                }
            }
        }
    }
}

void Arrangement::hold(int part, int tick, int length, const Chord& chord, int low, int velocity)
{
    for (int p : chord.voicing(low))
        note(part, tick, length, p, velocity);
}

MidiFile& Arrangement::file()
{
    if (m_end > 0)
        m_file.extendTo(m_end);
    return m_file;
}

} // namespace soundgen

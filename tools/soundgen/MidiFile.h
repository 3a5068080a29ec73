#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int TicksPerQuarter = 480;

// One track of a Standard MIDI File; events may be added in any order.
class MidiTrack {
public:
    void note(int tick, int length, int channel, int pitch, int velocity);
    void program(int tick, int channel, int program);
    void control(int tick, int channel, int controller, int value);
    void tempo(int tick, double quarterBpm);
    void timeSignature(int tick, int numerator, int denominator);
    void name(const std::string& text);

    int endTick() const;
    std::vector<uint8_t> encode(int endTick) const;
    // Tempo changes as (tick, microseconds per quarter), for timing the file.
    std::vector<std::pair<int, int>> tempi() const;

private:
    struct Event {
        int tick;
        int order;  // at one tick: meta first, then note offs, controls, note ons
        std::vector<uint8_t> bytes;
    };
    void add(int tick, int order, std::vector<uint8_t> bytes);

    std::vector<Event> m_events;
};

// A format 1 file: track 0 carries tempo and metre, the others one part each.
class MidiFile {
public:
    MidiFile() { m_tracks.emplace_back(); }

    MidiTrack& addTrack();
    MidiTrack& conductor() { return m_tracks.front(); }
    MidiTrack& track(int index) { return m_tracks.at(size_t(index)); }

    // The file lasts at least to tick, so the last notes can ring out.
    void extendTo(int tick) { m_minEnd = tick; }
    int endTick() const;
    double seconds() const;
    bool write(const std::string& path) const;

private:
    std::vector<MidiTrack> m_tracks;
    int m_minEnd = 0;
};

} // namespace soundgen

/*
 * Builds Standard MIDI Files in memory and writes them to disk. The track methods turn notes,
 * controls and tempo into raw event bytes stamped with an absolute tick, and nothing is sorted
 * until encode turns those ticks into the gaps the format stores. write finds one common end tick,
 * encodes each track up to it and puts the chunks behind a single header. seconds follows the
 * tempo changes of the first track only, so tempo belongs there.
 */
#include "MidiFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {

namespace {

// Seven bits go in each byte, highest group first, and the top bit says that more follow. The
// groups come out lowest first, so they are pushed in reverse: 480 is 3 * 128 + 96 and becomes 83
// 60 in hex.
void putVarLen(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = value & 0x7f;
    while (value >>= 7)
        bytes[n++] = uint8_t((value & 0x7f) | 0x80);
    while (n--)
        out.push_back(bytes[n]);
}

void putBE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

uint8_t clamp7(int v) { return uint8_t(std::clamp(v, 0, 127)); }

} // namespace

void MidiTrack::add(int tick, int order, std::vector<uint8_t> bytes)
{
    m_events.push_back({std::max(tick, 0), order, std::move(bytes)});
}

void MidiTrack::note(int tick, int length, int channel, int pitch, int velocity)
{
    if (length <= 0 || pitch < 0 || pitch > 127)
        return;
    // MIDI reads a note on with velocity 0 as a note off, so the velocity is at least 1.
    add(tick, 3, {uint8_t(0x90 | channel), uint8_t(pitch), clamp7(std::max(velocity, 1))});
    // Order 1 puts the release before a note on at the same tick; otherwise a repeated pitch would
    // be cut off as it starts.
    add(tick + length, 1, {uint8_t(0x80 | channel), uint8_t(pitch), 0});
}

void MidiTrack::program(int tick, int channel, int program)
{
    add(tick, 2, {uint8_t(0xc0 | channel), clamp7(program)});
}

void MidiTrack::control(int tick, int channel, int controller, int value)
{
    add(tick, 2, {uint8_t(0xb0 | channel), clamp7(controller), clamp7(value)});
}

void MidiTrack::tempo(int tick, double quarterBpm)
{
    // 120 quarters a minute gives 500000, stored as 07 a1 20.
    const uint32_t us = uint32_t(std::lround(60000000.0 / quarterBpm));
    add(tick, 0, {0xff, 0x51, 0x03, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)});
}

void MidiTrack::timeSignature(int tick, int numerator, int denominator)
{
    uint8_t power = 0;
    // The format stores the denominator as a power of two: 8 becomes 3.
    while ((1 << power) < denominator)
        ++power;
    add(tick, 0, {0xff, 0x58, 0x04, uint8_t(numerator), power, 24, 8});
}

void MidiTrack::name(const std::string& text)
{
    std::vector<uint8_t> bytes = {0xff, 0x03};
    putVarLen(bytes, uint32_t(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    add(0, 0, std::move(bytes));
}

int MidiTrack::endTick() const
{
    int end = 0;
    for (const Event& e : m_events)
        end = std::max(end, e.tick);
    return end;
}

std::vector<std::pair<int, int>> MidiTrack::tempi() const
{
    std::vector<std::pair<int, int>> result;
    for (const Event& e : m_events)
        if (e.bytes.size() == 6 && e.bytes[0] == 0xff && e.bytes[1] == 0x51)
            result.emplace_back(e.tick, (e.bytes[3] << 16) | (e.bytes[4] << 8) | e.bytes[5]);
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<uint8_t> MidiTrack::encode(int endTick) const
{
    std::vector<Event> events = m_events;
    // Stable, so events with the same tick and order stay as they were added.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> data;
    int last = 0;
    for (const Event& e : events) {
        putVarLen(data, uint32_t(e.tick - last));
        data.insert(data.end(), e.bytes.begin(), e.bytes.end());
        last = e.tick;
    }
    putVarLen(data, uint32_t(std::max(endTick - last, 0)));
    data.insert(data.end(), {0xff, 0x2f, 0x00});

    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    // The length covers the events and end marker but not these eight header bytes, so data is
    // finished first.
    putBE(chunk, uint32_t(data.size()), 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    return chunk;
}

// The reference points into a vector, and a later addTrack may move the tracks and leave it
// dangling.
MidiTrack& MidiFile::addTrack()
{
    return m_tracks.emplace_back();
}

int MidiFile::endTick() const
{
    int end = m_minEnd;
    for (const MidiTrack& t : m_tracks)
        end = std::max(end, t.endTick());
    return end;
}

double MidiFile::seconds() const
{
    const auto tempi = m_tracks.front().tempi();
    const int end = endTick();
    double seconds = 0;
    int tick = 0;
    // Until the first tempo event MIDI assumes 500000 microseconds per quarter; 960 ticks then
    // last one second.
    int us = 500000;
    for (const auto& [at, value] : tempi) {
        if (at >= end)
            break;
        seconds += double(at - tick) * us / TicksPerQuarter / 1e6;
        tick = at;
        us = value;
    }
    return seconds + double(end - tick) * us / TicksPerQuarter / 1e6;
}

bool MidiFile::write(const std::string& path) const
{
    // Every track ends at the same tick, so a player loops the whole tune.
    const int end = endTick();
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    putBE(out, 1, 2);
    putBE(out, uint32_t(m_tracks.size()), 2);
    putBE(out, TicksPerQuarter, 2);
    for (const MidiTrack& t : m_tracks) {
        const std::vector<uint8_t> chunk = t.encode(end);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(file);
}

} // namespace soundgen

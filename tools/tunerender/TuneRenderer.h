#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tunerender {

// One tune as the game's synthesiser plays it once: 16-bit stereo samples,
// the pass (up to the buffer in which FluidSynth would start the file again)
// followed by the echo that rings on after the last note.
struct Rendering {
    std::vector<std::int16_t> samples;  // left, right, left, ...
    std::int64_t passFrames = 0;
    std::int64_t frames() const { return std::int64_t(samples.size() / 2); }
};

// Synthesises the MIDI bytes as the game does (see TuneSynth), one device
// buffer at a time, until FluidSynth says the tune has ended; nothing when the
// soundfont cannot be read, the bytes do not play or the tune runs longer than
// longestSeconds. A second run with a repeat checks where the pass ends.
std::optional<Rendering> render(const QByteArray& midi, const QString& soundFont, int rate, int bufferFrames,
                                int longestSeconds, QString* error);

} // namespace tunerender

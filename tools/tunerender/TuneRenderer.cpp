#include "TuneRenderer.h"

#include "TuneSynth.h"

#include <fluidsynth.h>

#include <algorithm>

namespace tunerender {

namespace {

struct Played {
    std::vector<std::int16_t> samples;
    std::int64_t passFrames = -1;  // where the pass ended, once it has
};

// Plays the file `passes` times, a buffer at a time, as SDL_mixer's music
// hook asks for it. With one pass the pass ends in the buffer where the
// player's tick reaches the end; with more, where the tick goes back.
std::optional<Played> play(const QByteArray& midi, const QString& soundFont, int rate, int bufferFrames,
                           int passes, std::int64_t longestFrames, bool untilDone, QString* error)
{
    kwolte::TuneSynth synth;
    if (!synth.make(rate, soundFont)) {
        *error = QStringLiteral("the soundfont %1 cannot be read").arg(soundFont);
        return std::nullopt;
    }
    fluid_player_t* player = new_fluid_player(synth.synth());
    if (!player || fluid_player_add_mem(player, midi.constData(), size_t(midi.size())) != FLUID_OK
        || fluid_player_set_loop(player, passes) != FLUID_OK || fluid_player_play(player) != FLUID_OK) {
        if (player)
            delete_fluid_player(player);
        *error = QStringLiteral("FluidSynth does not play it");
        return std::nullopt;
    }
    Played out;
    std::vector<std::int16_t> buffer(size_t(bufferFrames) * 2);
    int lastTick = -1;
    std::int64_t frames = 0;
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && frames <= longestFrames) {
        fluid_synth_write_s16(synth.synth(), bufferFrames, buffer.data(), 0, 2, buffer.data(), 1, 2);
        const int tick = fluid_player_get_current_tick(player);
        const int total = fluid_player_get_total_ticks(player);
        const bool ended = passes == 1 ? total > 0 && tick >= total : tick < lastTick;
        lastTick = tick;
        if (out.passFrames < 0 && ended) {
            out.passFrames = frames;
            if (!untilDone)
                break;
        }
        out.samples.insert(out.samples.end(), buffer.begin(), buffer.end());
        frames += bufferFrames;
    }
    fluid_player_stop(player);
    delete_fluid_player(player);
    if (frames > longestFrames) {
        *error = QStringLiteral("it plays longer than the longest tune allowed");
        return std::nullopt;
    }
    return out;
}

} // namespace

std::optional<Rendering> render(const QByteArray& midi, const QString& soundFont, int rate, int bufferFrames,
                                int longestSeconds, QString* error)
{
    const std::int64_t longest = std::int64_t(rate) * longestSeconds;
    const auto once = play(midi, soundFont, rate, bufferFrames, 1, longest, true, error);
    if (!once)
        return std::nullopt;
    Rendering result;
    result.samples = once->samples;
    result.passFrames = once->passFrames >= 0 ? once->passFrames : result.frames();
    // The game repeats from the same place FluidSynth would: check that a
    // repeat starts where this pass ends, and that the pass is the same.
    const auto twice = play(midi, soundFont, rate, bufferFrames, 2, longest, false, error);
    if (!twice)
        return std::nullopt;
    if (once->passFrames >= 0
        && (twice->passFrames != once->passFrames
            || !std::equal(twice->samples.begin(), twice->samples.end(), once->samples.begin()))) {
        *error = QStringLiteral("a repeat would start at frame %1, not at %2")
                     .arg(twice->passFrames)
                     .arg(once->passFrames);
        return std::nullopt;
    }
    return result;
}

} // namespace tunerender

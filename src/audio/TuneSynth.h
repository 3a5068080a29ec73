#pragma once

#include <QString>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace kwolte {

// FluidSynth set up as the game plays its tunes. The media player synthesises
// a parent's own tune with it, and the tune renderer (tools/tunerender) made
// the shipped renderings with it, so both sound alike.
class TuneSynth {
public:
    // What SDL2_mixer's own FluidSynth music sets at full music volume; the
    // tunes were made to sound right at it.
    static constexpr float Gain = 1.2f;
    // Voices ready at once; ballet.mid, the busiest tune, needs about 70.
    static constexpr int Voices = 128;

    TuneSynth() = default;
    ~TuneSynth();
    TuneSynth(const TuneSynth&) = delete;
    TuneSynth& operator=(const TuneSynth&) = delete;

    // Makes the synthesiser at `rate` and reads the soundfont; false when
    // either fails (and then it stays unmade).
    bool make(int rate, const QString& soundFont);
    fluid_synth_t* synth() const { return m_synth; }

private:
    void drop();

    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
};

} // namespace kwolte

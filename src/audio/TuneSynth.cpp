#include "TuneSynth.h"

#include <QFile>

#include <fluidsynth.h>

namespace kwolte {

TuneSynth::~TuneSynth()
{
    drop();
}

void TuneSynth::drop()
{
    if (m_synth)
        delete_fluid_synth(m_synth);
    if (m_settings)
        delete_fluid_settings(m_settings);
    m_synth = nullptr;
    m_settings = nullptr;
}

bool TuneSynth::make(int rate, const QString& soundFont)
{
    drop();
    m_settings = new_fluid_settings();
    if (!m_settings)
        return false;
    // The sound stays as SDL2_mixer's FluidSynth made it: reverb, chorus and
    // interpolation at FluidSynth's defaults. Two settings only save memory:
    // the busiest tune sounds about 70 voices at once, so 128 (not 256) are
    // kept ready, which renders every tune sample for sample alike; and only
    // the instruments a tune chooses are read from the soundfont, not all of
    // it (the same samples, a few megabytes less).
    fluid_settings_setnum(m_settings, "synth.sample-rate", double(rate));
    fluid_settings_setint(m_settings, "synth.polyphony", Voices);
    fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
    m_synth = new_fluid_synth(m_settings);
    if (m_synth) {
        fluid_synth_set_gain(m_synth, Gain);
        if (fluid_synth_sfload(m_synth, QFile::encodeName(soundFont).constData(), 1) != FLUID_FAILED)
            return true;
    }
    drop();
    return false;
}

} // namespace kwolte

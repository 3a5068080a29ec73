#pragma once

#include "SoundEffects.h"
#include "Speaker.h"

namespace kwolte {

// A right/wrong sound is never mixed with speech: a sentence still being said
// or prepared is cut off before the sound plays, so none can start during it.
class EffectsBeforeSpeech final : public SoundEffects {
public:
    EffectsBeforeSpeech(SoundEffects& effects, Speaker& speaker) : m_effects(effects), m_speaker(speaker) {}

    void playSync(const QByteArray& wav) override
    {
        if (!wav.isEmpty())
            m_speaker.stop();
        m_effects.playSync(wav);
    }

private:
    SoundEffects& m_effects;
    Speaker& m_speaker;
};

} // namespace kwolte

// The audio module: SDL2_mixer (with FluidSynth for a tune without its
// rendering) behind the program's interfaces, and espeak-ng for the spoken
// sentences.
#include "AudioBackend.h"
#include "AudioDevice.h"
#include "EffectsBeforeSpeech.h"
#include "EspeakSpeaker.h"
#include "SdlMediaPlayer.h"
#include "SdlSoundEffects.h"

#include <alsa/asoundlib.h>

namespace kwolte {
namespace {

// On a machine without a sound card ALSA explains at length why it cannot
// open one; the program is silent then, and says nothing about it either.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend()
        : m_device(std::make_shared<AudioDevice>()), m_effects(m_device), m_speaker(m_device),
          m_effectsBeforeSpeech(m_effects, m_speaker)
    {
        snd_lib_error_set_handler(quietAlsa);
    }
    SoundEffects& effects() override { return m_effectsBeforeSpeech; }
    std::unique_ptr<MediaPlayer> makePlayer() override { return std::make_unique<SdlMediaPlayer>(m_device); }
    Speaker& speaker() override { return m_speaker; }

private:
    std::shared_ptr<AudioDevice> m_device;
    SdlSoundEffects m_effects;
    EspeakSpeaker m_speaker;
    EffectsBeforeSpeech m_effectsBeforeSpeech;
};

} // namespace
} // namespace kwolte

extern "C" __attribute__((visibility("default"))) kwolte::AudioBackend* kwolte_create_audio_backend_3()
{
    return new kwolte::SdlAudioBackend;
}

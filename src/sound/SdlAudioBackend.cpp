// The audio module: SDL2_mixer with FluidSynth behind the program's interfaces.
#include "AudioBackend.h"
#include "AudioDevice.h"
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
    SdlAudioBackend() : m_device(std::make_shared<AudioDevice>()), m_effects(m_device)
    {
        snd_lib_error_set_handler(quietAlsa);
    }
    SoundEffects& effects() override { return m_effects; }
    std::unique_ptr<MediaPlayer> makePlayer() override { return std::make_unique<SdlMediaPlayer>(m_device); }

private:
    std::shared_ptr<AudioDevice> m_device;
    SdlSoundEffects m_effects;
};

} // namespace
} // namespace kwolte

extern "C" __attribute__((visibility("default"))) kwolte::AudioBackend* kwolte_create_audio_backend()
{
    return new kwolte::SdlAudioBackend;
}

// The audio module: SDL2_mixer with FluidSynth behind the program's interfaces.
#include "AudioBackend.h"
#include "AudioDevice.h"
#include "SdlMediaPlayer.h"
#include "SdlSoundEffects.h"

namespace kwolte {
namespace {

class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend() : m_device(std::make_shared<AudioDevice>()), m_effects(m_device) {}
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

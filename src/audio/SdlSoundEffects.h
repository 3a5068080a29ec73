#pragma once

#include "SoundEffects.h"

#include <memory>

namespace kwolte {

class AudioDevice;

// Sound effects through SDL2_mixer: the WAV image is decoded from memory, played
// on a free channel and waited for.
class SdlSoundEffects final : public SoundEffects {
public:
    explicit SdlSoundEffects(std::shared_ptr<AudioDevice> device);

    void playSync(const QByteArray& wav) override;

private:
    std::shared_ptr<AudioDevice> m_device;
};

} // namespace kwolte

#pragma once

#include "MediaPlayer.h"
#include "SoundEffects.h"

#include <memory>

namespace kwolte {

// The sound card side of the program: sound effects and media players. It
// lives in a module of its own that is loaded the first time sound is needed,
// so the program does not pay for the audio libraries before its first window.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual SoundEffects& effects() = 0;
    virtual std::unique_ptr<MediaPlayer> makePlayer() = 0;
};

} // namespace kwolte

// The one symbol the audio module exports.
extern "C" kwolte::AudioBackend* kwolte_create_audio_backend();
using KwolteCreateAudioBackend = kwolte::AudioBackend* (*)();

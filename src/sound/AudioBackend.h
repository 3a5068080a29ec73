#pragma once

#include "MediaPlayer.h"
#include "SoundEffects.h"
#include "Speaker.h"

#include <memory>

namespace kwolte {

// The sound card side of the program: sound effects, media players and the
// spoken sentences. It lives in a module of its own that is loaded the first
// time sound is needed, so the program does not pay for the audio libraries
// (nor espeak-ng) before its first window.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual SoundEffects& effects() = 0;
    virtual std::unique_ptr<MediaPlayer> makePlayer() = 0;
    // Says plain Dutch sentences; a sound effect cuts off what is being said.
    virtual Speaker& speaker() = 0;
};

} // namespace kwolte

// The one symbol the audio module exports. Its name changes with the interface
// above, so a module left over from an older build is not found (the program is
// silent) instead of being called through the wrong table.
extern "C" kwolte::AudioBackend* kwolte_create_audio_backend_3();
using KwolteCreateAudioBackend = kwolte::AudioBackend* (*)();

#pragma once

#include <QByteArray>

namespace kwolte {

// Plays a WAV file image held in memory and returns only when it has finished,
// so whatever follows (the verdict's message box) comes after the sound.
class SoundEffects {
public:
    virtual ~SoundEffects() = default;

    // An empty or unusable buffer, or no sound device, plays silence and
    // returns at once; nothing is reported.
    virtual void playSync(const QByteArray& wav) = 0;
};

} // namespace kwolte

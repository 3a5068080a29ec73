#pragma once

#include <QString>
#include <QStringList>

namespace kwolte {

// The sample format the device is opened with. Stereo for the tunes; a test can
// ask for mono so a mono WAV comes out sample for sample. The tunes are
// synthesised at the device's rate: a lower one would save the synthesiser
// some work but takes the top off the soundfont's treble.
struct AudioFormat {
    int frequency = 44100;
    int channels = 2;
};

// Owns SDL's audio subsystem and the SDL2_mixer device, shared by the sound
// effects and the music player (one per program). The device is opened on
// first use, once: on a machine without a sound card opening fails quickly and
// everything stays silent for the rest of the run, with no retries.
class AudioDevice {
public:
    // The mixer channel kept for speech: the effects play on the others, so a
    // sentence never takes an effect's channel nor an effect the sentence's.
    static constexpr int SpeechChannel = 0;
    // Frames in one device buffer: big enough that FluidSynth never starves
    // it. The tunes' renderings were synthesised a buffer at a time, as here.
    static constexpr int BufferFrames = 2048;

    explicit AudioDevice(AudioFormat format = {}, QString soundFont = defaultSoundFont());
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the device the first time; false when there is none.
    bool ready();
    bool isOpen() const { return m_open; }

    // How long one device buffer lasts (ms): what is still on its way out
    // when the mixer has finished a sound.
    int bufferMs() const;
    // The rate the device was opened at (Hz); 0 when it is not open.
    int rate() const;

    // The General MIDI soundfont the tunes are played with.
    const QString& soundFont() const { return m_soundFont; }
    // The one chosen at build time (Debian's default-GM.sf2, which follows
    // the system's choice), else TimGM6mb.
    static QString defaultSoundFont();
    // The first of the files that exists; the first one when none does.
    static QString firstSoundFont(const QStringList& candidates);

private:
    AudioFormat m_format;
    QString m_soundFont;
    bool m_tried = false;
    bool m_sdlStarted = false;
    bool m_mixerStarted = false;
    bool m_open = false;
};

} // namespace kwolte

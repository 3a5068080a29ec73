#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>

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
// effects, the speaker and the music player (one per program). The device is
// open only while something is heard: it opens when a sound, a sentence or a
// tune is about to play, and closes once all have been quiet for a second or
// two, because an open device streams silence to the sound server for as long
// as it stays open. On a machine without a sound card the first opening fails
// quickly and everything stays silent for the rest of the run, with no retries.
//
// Everything here is called on the interface thread, where the idle timer runs.
class AudioDevice {
public:
    // The idle timer looks this often while the device is open; it closes the
    // device at the second look that finds nothing playing, 1 to 2 s after
    // the last sound.
    static constexpr int IdleTickMs = 1000;
    static constexpr int QuietTicks = 2;

    // What a player tells the device: whether it still sounds (or is about to,
    // its sentence being prepared), and that the device is about to close, so
    // it lets go of whatever belongs to this opening (decoders, converters).
    // Both are called on the interface thread, closing only when nothing sounds.
    struct User {
        std::function<bool()> sounding;
        std::function<void()> closing;
    };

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

    // Opens the device when it is closed; false when there is none. Called
    // just before something plays: the quiet count starts again.
    bool ready();
    bool isOpen() const { return m_open; }

    int attach(User user);  // the key to detach with
    void detach(int key);

    // The idle timer's tick: closes the device after QuietTicks quiet ones.
    void idleTick();
    // How often the device has been opened (for the tests and the benchmarks).
    int openings() const { return m_openings; }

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
    bool sounding();
    void close();

    AudioFormat m_format;
    QString m_soundFont;
    bool m_failed = false;
    bool m_sdlStarted = false;
    bool m_open = false;
    int m_openings = 0;
    int m_quietTicks = 0;
    QTimer m_idle;
    std::map<int, User> m_users;
    int m_nextKey = 0;
};

} // namespace kwolte

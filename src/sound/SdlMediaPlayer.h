#pragma once

#include "MediaPlayer.h"
#include "TuneRecording.h"

#include <QByteArray>

#include <memory>
#include <mutex>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_player_t fluid_player_t;
struct _SDL_AudioStream;

namespace kwolte {

class AudioDevice;

// The media player for the MIDI tunes: FluidSynth with the General MIDI
// soundfont, fed into SDL2_mixer's music stream. There is one player per
// program. The synthesiser and its soundfont are made once and serve every
// tune, so changing tunes neither reloads the soundfont nor grows the program.
// It renders at the device's rate, straight into SDL's buffer; nothing is
// rendered while no tune plays.
//
// With a folder for recordings, the first pass of a tune is kept there as it
// is rendered (see TuneRecording), and every later pass, in this run or the
// next, plays from it: no synthesis, and no synthesiser made at all while
// only recorded tunes play.
class SdlMediaPlayer final : public MediaPlayer {
public:
    explicit SdlMediaPlayer(std::shared_ptr<AudioDevice> device, QString recordings = {});
    ~SdlMediaPlayer() override;
    SdlMediaPlayer(const SdlMediaPlayer&) = delete;
    SdlMediaPlayer& operator=(const SdlMediaPlayer&) = delete;

    // The same file again keeps what is loaded (and a tune that plays plays on);
    // another file stops the current tune, then reads the new one.
    void setFileName(const QString& path) override;
    // Starts the tune from its beginning; a tune that already plays plays on.
    void play() override;
    void stop() override;
    int playState() override;
    void setPlayCount(int count) override;

    bool isLoaded() const { return !m_midi.isEmpty(); }

    // Where the user's cache keeps the recordings, and how many are kept.
    static QString defaultRecordingsFolder();
    static constexpr int KeptRecordings = 3;

private:
    void load();
    bool hook();
    bool makeSynth();
    QString recordingPath() const;
    void startLiveLocked(int passes);
    void stopLocked();
    void dropPlayerLocked();
    void render(unsigned char* out, int bytes);
    void renderRecorded(unsigned char* out, int bytes);
    void readRecording(unsigned char* out, int bytes);
    static void mixHook(void* self, unsigned char* stream, int len);

    std::shared_ptr<AudioDevice> m_device;
    QString m_fileName;
    QByteArray m_midi;  // the current file, checked to be a MIDI file
    int m_playCount = 1;
    QString m_recordings;  // folder; empty: nothing is recorded
    int m_rate = 0;        // of the device, known once hooked
    bool m_direct = false;  // the device takes 16-bit stereo as rendered

    // Shared with SDL's audio thread, which renders under m_lock.
    std::mutex m_lock;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_player_t* m_player = nullptr;
    _SDL_AudioStream* m_stream = nullptr;  // only for a device that is not 16-bit stereo
    TuneRecorder m_recorder;    // the live pass being kept
    TunePlayback m_playback;    // the recording being played
    QString m_recordingPath;    // of the tune that plays; empty when none is kept
    int m_passesLeft = 0;       // with the current one, while recording or reading
    int m_lastTick = -1;        // of the pass being recorded
    bool m_hooked = false;
    bool m_synthFailed = false;
};

} // namespace kwolte

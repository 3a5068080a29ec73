#pragma once

#include "MediaPlayer.h"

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
class SdlMediaPlayer final : public MediaPlayer {
public:
    explicit SdlMediaPlayer(std::shared_ptr<AudioDevice> device);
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

private:
    void load();
    bool makeSynth();
    void stopLocked();
    void render(unsigned char* out, int bytes);
    static void mixHook(void* self, unsigned char* stream, int len);

    std::shared_ptr<AudioDevice> m_device;
    QString m_fileName;
    QByteArray m_midi;  // the current file, checked to be a MIDI file
    int m_playCount = 1;

    // Shared with SDL's audio thread, which renders under m_lock.
    std::mutex m_lock;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_player_t* m_player = nullptr;
    _SDL_AudioStream* m_stream = nullptr;  // only for a device that is not 16-bit stereo
    bool m_hooked = false;
    bool m_synthFailed = false;
};

} // namespace kwolte

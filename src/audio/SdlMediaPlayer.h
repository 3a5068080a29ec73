#pragma once

#include "MediaPlayer.h"
#include "TuneSynth.h"

#include <QByteArray>

#include <memory>
#include <mutex>

typedef struct _fluid_player_t fluid_player_t;
struct _SDL_AudioStream;
struct _Mix_Music;

namespace kwolte {

class AudioDevice;

// The media player for the MIDI tunes; there is one per program.
//
// A tune the game ships plays from its rendering beside the MIDI file (see
// TuneRendering), which SDL2_mixer decodes and repeats: no synthesiser is
// made and no soundfont read for it. Any other MIDI file (a parent's own, or
// a shipped one changed since) is synthesised live by FluidSynth with the
// General MIDI soundfont, at the device's rate, straight into SDL2_mixer's
// music stream. That synthesiser and its soundfont are made at the first such
// tune and serve every later one, so changing tunes neither reloads the
// soundfont nor grows the program; nothing is rendered while no tune plays.
// Choosing a tune only reads its MIDI file: the device opens when it plays,
// and when the device closes after the tune (see AudioDevice) its decoder goes
// with it, to be made again at the next play.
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

    // A MIDI file larger than this is not read (the shipped ones are a few KB).
    static constexpr qint64 LargestMidiBytes = 4 * 1024 * 1024;

private:
    void load();
    bool loadRendering();
    void unload();
    void deviceClosing();
    bool hook();
    void unhook();
    bool makeSynth();
    void stopLocked();
    void render(unsigned char* out, int bytes);
    static void mixHook(void* self, unsigned char* stream, int len);

    std::shared_ptr<AudioDevice> m_device;
    QString m_fileName;
    QByteArray m_midi;                // the current file, checked to be a MIDI file
    _Mix_Music* m_rendered = nullptr;  // its rendering, when it has one, for this opening of the device
    bool m_renderingLooked = false;    // whether it has been looked for since
    int m_playCount = 1;
    bool m_synthFailed = false;
    int m_synthRate = 0;
    int m_deviceKey = -1;

    // Shared with SDL's audio thread, which renders under m_lock.
    std::mutex m_lock;
    TuneSynth m_synth;
    fluid_player_t* m_player = nullptr;
    _SDL_AudioStream* m_stream = nullptr;  // only for a device that is not 16-bit stereo
    bool m_hooked = false;
};

} // namespace kwolte

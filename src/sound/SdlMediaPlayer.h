#pragma once

#include "MediaPlayer.h"

#include <memory>

struct _Mix_Music;

namespace kwolte {

class AudioDevice;

// The media player on SDL2_mixer music; MIDI files are played by FluidSynth with
// the General MIDI soundfont. SDL2_mixer has one music stream, so there is one
// player per program. Every loaded tune holds a synthesiser of its own (some
// megabytes), so only the current one is kept.
class SdlMediaPlayer final : public MediaPlayer {
public:
    explicit SdlMediaPlayer(std::shared_ptr<AudioDevice> device);
    ~SdlMediaPlayer() override;
    SdlMediaPlayer(const SdlMediaPlayer&) = delete;
    SdlMediaPlayer& operator=(const SdlMediaPlayer&) = delete;

    // The same file again keeps what is loaded (and a tune that plays plays on);
    // another file frees the current tune first, then loads the new one.
    void setFileName(const QString& path) override;
    // Starts the tune from its beginning; a tune that already plays plays on.
    void play() override;
    void stop() override;
    int playState() override;
    void setPlayCount(int count) override;

    bool isLoaded() const { return m_music != nullptr; }

private:
    void load();
    void release();

    std::shared_ptr<AudioDevice> m_device;
    QString m_fileName;
    _Mix_Music* m_music = nullptr;
    int m_playCount = 1;
};

} // namespace kwolte

#pragma once

#include "AudioBackend.h"

#include <QLibrary>
#include <QString>

#include <memory>

namespace kwolte {

// Loads the audio module from the program's folder the first time a sound is
// played or a player is made. When the module cannot be loaded the program is
// silent and says nothing, as it is without a sound card.
class LazyAudio final : public SoundEffects {
public:
    explicit LazyAudio(const QString& moduleFolder);
    ~LazyAudio() override;

    void playSync(const QByteArray& wav) override;
    std::unique_ptr<MediaPlayer> makePlayer();

    AudioBackend* backend();  // nullptr when there is no audio module
    AudioBackend* loadedBackend() const { return m_backend.get(); }  // never loads
    static QString moduleName() { return QStringLiteral("kwolte_audio"); }

private:
    QLibrary m_module;
    std::unique_ptr<AudioBackend> m_backend;
    bool m_tried = false;
};

// The game's voice as the main window holds it: sentences go to the audio
// module's speaker, loading the module on first use. With speech turned off
// (--speech=off, KWOLTE_SPEECH or the start settings) it says nothing and loads nothing; without the module it
// is silent.
class LazySpeaker final : public Speaker {
public:
    LazySpeaker(LazyAudio& audio, bool enabled);

    void say(const QString& sentence, Over over = {}) override;
    void sayNext(const QString& sentence, Over over = {}) override;
    void stop() override;
    bool enabled() const { return m_enabled; }

private:
    LazyAudio& m_audio;
    bool m_enabled;
};

// Plays nothing and is always stopped.
class SilentPlayer final : public MediaPlayer {
public:
    void setFileName(const QString&) override {}
    void play() override {}
    void stop() override {}
    int playState() override { return Stopped; }
    void setPlayCount(int) override {}
};

} // namespace kwolte

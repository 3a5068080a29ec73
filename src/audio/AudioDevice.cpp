#include "AudioDevice.h"

#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>

namespace kwolte {

AudioDevice::AudioDevice(AudioFormat format, QString soundFont)
    : m_format(format), m_soundFont(std::move(soundFont))
{
    m_idle.setInterval(IdleTickMs);
    m_idle.callOnTimeout([this] { idleTick(); });
}

AudioDevice::~AudioDevice()
{
    // The players outlive the device only at the very end; they no longer
    // play by then, and what they hold is freed by SDL_mixer's own close.
    m_users.clear();
    if (m_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
    }
    if (m_sdlStarted) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool AudioDevice::ready()
{
    m_quietTicks = 0;
    if (m_open || m_failed)
        return m_open;

    if (!m_sdlStarted) {
        // SDL would catch SIGINT and SIGTERM itself and do nothing with them;
        // the program ends on them in its own way.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            m_failed = true;
            return false;
        }
        m_sdlStarted = true;
    }

    // SDL_mixer needs none of its optional decoders up front: it readies its
    // Ogg Vorbis decoder itself when the first tune's rendering is loaded, and
    // a tune without one is synthesised by the media player.
    // Without a sound card SDL's audio init still succeeds; this is where it
    // fails, at once.
    m_open = Mix_OpenAudio(m_format.frequency, AUDIO_S16SYS, m_format.channels, BufferFrames) == 0;
    if (!m_open) {
        m_failed = true;
        return false;
    }
    ++m_openings;
    Mix_ReserveChannels(SpeechChannel + 1);
    m_idle.start();
    return true;
}

int AudioDevice::attach(User user)
{
    m_users.emplace(m_nextKey, std::move(user));
    return m_nextKey++;
}

void AudioDevice::detach(int key)
{
    m_users.erase(key);
}

bool AudioDevice::sounding()
{
    if (Mix_Playing(-1) > 0 || Mix_PlayingMusic())
        return true;
    for (auto& [key, user] : m_users)
        if (user.sounding && user.sounding())
            return true;
    return false;
}

void AudioDevice::idleTick()
{
    if (!m_open) {
        m_idle.stop();
        return;
    }
    if (sounding()) {
        m_quietTicks = 0;
        return;
    }
    if (++m_quietTicks >= QuietTicks)
        close();
}

// Only when nothing sounds: the speaker's worker is idle then, and SDL's
// audio thread ends with the device.
void AudioDevice::close()
{
    m_idle.stop();
    for (auto& [key, user] : m_users)
        if (user.closing)
            user.closing();
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    m_open = false;
    m_quietTicks = 0;
}

int AudioDevice::bufferMs() const
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!m_open || !Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0)
        return 0;
    return BufferFrames * 1000 / frequency + 1;
}

int AudioDevice::rate() const
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return m_open && Mix_QuerySpec(&frequency, &format, &channels) ? frequency : 0;
}

QString AudioDevice::defaultSoundFont()
{
    return firstSoundFont({QStringLiteral(KWOLTE_SOUNDFONT), QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")});
}

QString AudioDevice::firstSoundFont(const QStringList& candidates)
{
    for (const QString& path : candidates)
        if (QFileInfo(path).isFile())
            return path;
    return candidates.value(0);
}

} // namespace kwolte

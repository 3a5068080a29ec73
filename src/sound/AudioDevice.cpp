#include "AudioDevice.h"

#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>

namespace kwolte {

AudioDevice::AudioDevice(AudioFormat format, QString soundFont)
    : m_format(format), m_soundFont(std::move(soundFont))
{
}

AudioDevice::~AudioDevice()
{
    if (m_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
    }
    if (m_mixerStarted)
        Mix_Quit();
    if (m_sdlStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::ready()
{
    if (m_tried)
        return m_open;
    m_tried = true;

    // SDL would catch SIGINT and SIGTERM itself and do nothing with them; the
    // program ends on them in its own way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    m_sdlStarted = true;

    // SDL_mixer needs none of its optional decoders up front: it readies its
    // Ogg Vorbis decoder itself when the first tune's rendering is loaded, and
    // a tune without one is synthesised by the media player.
    m_mixerStarted = true;

    // Without a sound card SDL's audio init still succeeds; this is where it
    // fails, at once.
    m_open = Mix_OpenAudio(m_format.frequency, AUDIO_S16SYS, m_format.channels, BufferFrames) == 0;
    if (m_open)
        Mix_ReserveChannels(SpeechChannel + 1);
    return m_open;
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

#include "SdlMediaPlayer.h"

#include "AudioDevice.h"

#include <QFile>

#include <SDL_mixer.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kwolte {

SdlMediaPlayer::SdlMediaPlayer(std::shared_ptr<AudioDevice> device) : m_device(std::move(device)) {}

SdlMediaPlayer::~SdlMediaPlayer()
{
    release();
}

void SdlMediaPlayer::setFileName(const QString& path)
{
    if (path == m_fileName && m_music)
        return;
    release();
    m_fileName = path;
    load();
}

void SdlMediaPlayer::load()
{
    if (m_music || m_fileName.isEmpty() || !m_device->ready())
        return;
    m_music = Mix_LoadMUS(QFile::encodeName(m_fileName).constData());
}

void SdlMediaPlayer::release()
{
    if (!m_music)
        return;
    Mix_FreeMusic(m_music);  // halts it first when it plays
    m_music = nullptr;
#ifdef __GLIBC__
    // A synthesiser with its soundfont is freed as thousands of small blocks;
    // give them back now, or every change of tune leaves the program bigger.
    malloc_trim(0);
#endif
}

void SdlMediaPlayer::play()
{
    load();  // a file that failed before may be there now
    if (!m_music || Mix_PlayingMusic())
        return;
    Mix_PlayMusic(m_music, m_playCount);
}

void SdlMediaPlayer::stop()
{
    if (m_device->isOpen())
        Mix_HaltMusic();
}

int SdlMediaPlayer::playState()
{
    return m_music && Mix_PlayingMusic() ? Playing : Stopped;
}

void SdlMediaPlayer::setPlayCount(int count)
{
    m_playCount = qMax(count, 1);
}

} // namespace kwolte

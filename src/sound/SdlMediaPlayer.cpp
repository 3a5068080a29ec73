#include "SdlMediaPlayer.h"

#include "AudioDevice.h"

#include <QFile>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>

namespace kwolte {

namespace {

// What SDL2_mixer's own FluidSynth music sets at full music volume; the tunes
// were made to sound right at it.
constexpr float Gain = 1.2f;
// One piece of synthesis for a device that needs converting: 12 ms at 44.1 kHz.
constexpr int RenderFrames = 512;
// Voices ready at once; ballet.mid, the busiest tune, needs about 70.
constexpr int Voices = 128;

// A standard MIDI file, bare or in a RIFF wrapper: anything else would only
// fail later, inside the synthesiser.
bool isMidi(const QByteArray& bytes)
{
    return bytes.startsWith("MThd") || (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "RMID");
}

} // namespace

SdlMediaPlayer::SdlMediaPlayer(std::shared_ptr<AudioDevice> device) : m_device(std::move(device)) {}

SdlMediaPlayer::~SdlMediaPlayer()
{
    // Once the hook is gone SDL_mixer no longer calls into this object.
    if (m_hooked)
        Mix_HookMusic(nullptr, nullptr);
    stopLocked();
    if (m_stream)
        SDL_FreeAudioStream(m_stream);
    if (m_synth)
        delete_fluid_synth(m_synth);
    if (m_settings)
        delete_fluid_settings(m_settings);
}

void SdlMediaPlayer::setFileName(const QString& path)
{
    if (path == m_fileName && isLoaded())
        return;
    stop();
    m_midi.clear();
    m_fileName = path;
    load();
}

void SdlMediaPlayer::load()
{
    if (isLoaded() || m_fileName.isEmpty() || !m_device->ready())
        return;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    if (file.error() == QFileDevice::NoError && isMidi(bytes))
        m_midi = std::move(bytes);
}

bool SdlMediaPlayer::makeSynth()
{
    if (m_synth)
        return true;
    if (m_synthFailed || !m_device->isOpen())
        return false;
    m_synthFailed = true;  // until everything below has worked

    int rate = 0;
    Uint16 deviceFormat = 0;
    int deviceChannels = 0;
    if (!Mix_QuerySpec(&rate, &deviceFormat, &deviceChannels) || rate <= 0)
        return false;

    m_settings = new_fluid_settings();
    if (!m_settings)
        return false;
    // The sound stays as SDL2_mixer's FluidSynth made it: reverb, chorus and
    // interpolation at FluidSynth's defaults. Two settings only save memory:
    // the busiest tune sounds about 70 voices at once, so 128 (not 256) are
    // kept ready, which renders every tune sample for sample alike; and only
    // the instruments a tune chooses are read from the soundfont, not all of
    // it (the same samples, a few megabytes less).
    fluid_settings_setnum(m_settings, "synth.sample-rate", double(rate));
    fluid_settings_setint(m_settings, "synth.polyphony", Voices);
    fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
    m_synth = new_fluid_synth(m_settings);
    if (!m_synth)
        return false;
    fluid_synth_set_gain(m_synth, Gain);
    if (fluid_synth_sfload(m_synth, QFile::encodeName(m_device->soundFont()).constData(), 1) == FLUID_FAILED)
        return false;
    // The device SDL_mixer opens is 16-bit stereo and gets the samples as they
    // are rendered; any other is fed through a converter.
    if (deviceFormat != AUDIO_S16SYS || deviceChannels != 2) {
        m_stream = SDL_NewAudioStream(AUDIO_F32SYS, 2, rate, deviceFormat, Uint8(deviceChannels), rate);
        if (!m_stream)
            return false;
    }

    Mix_HookMusic(&SdlMediaPlayer::mixHook, this);
    m_hooked = true;
    m_synthFailed = false;
    return true;
}

void SdlMediaPlayer::play()
{
    load();  // a file that failed before may be there now
    if (!isLoaded() || !makeSynth())
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_player && fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING)
        return;
    stopLocked();
    if (m_stream)
        SDL_AudioStreamClear(m_stream);
    // A new player resets the synthesiser when it starts the file (FluidSynth's
    // default), so every start sounds like the first.
    m_player = new_fluid_player(m_synth);
    if (!m_player)
        return;
    if (fluid_player_add_mem(m_player, m_midi.constData(), size_t(m_midi.size())) != FLUID_OK
        || fluid_player_set_loop(m_player, m_playCount) != FLUID_OK || fluid_player_play(m_player) != FLUID_OK)
        stopLocked();
}

void SdlMediaPlayer::stop()
{
    std::lock_guard<std::mutex> lock(m_lock);
    stopLocked();
}

void SdlMediaPlayer::stopLocked()
{
    if (!m_player)
        return;
    fluid_player_stop(m_player);
    delete_fluid_player(m_player);
    m_player = nullptr;
}

int SdlMediaPlayer::playState()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_player && fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING ? Playing : Stopped;
}

void SdlMediaPlayer::setPlayCount(int count)
{
    m_playCount = qMax(count, 1);
}

void SdlMediaPlayer::mixHook(void* self, unsigned char* stream, int len)
{
    static_cast<SdlMediaPlayer*>(self)->render(stream, len);
}

// SDL's audio thread. SDL_mixer has filled the buffer with silence and mixes
// the sound effects on top afterwards. Once a tune has ended nothing more is
// rendered, as SDL_mixer did: its last echo is cut, and a program at rest
// without music costs nothing here.
void SdlMediaPlayer::render(unsigned char* out, int bytes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_player)
        return;
    if (!m_stream) {
        if (fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING)
            fluid_synth_write_s16(m_synth, bytes / 4, out, 0, 2, out, 1, 2);
        return;
    }
    float piece[RenderFrames * 2];
    int filled = 0;
    while (filled < bytes) {
        const int got = SDL_AudioStreamGet(m_stream, out + filled, bytes - filled);
        if (got < 0)
            return;
        filled += got;
        if (filled >= bytes || fluid_player_get_status(m_player) != FLUID_PLAYER_PLAYING)
            return;
        if (fluid_synth_write_float(m_synth, RenderFrames, piece, 0, 2, piece, 1, 2) != FLUID_OK
            || SDL_AudioStreamPut(m_stream, piece, int(sizeof piece)) != 0)
            return;
    }
}

} // namespace kwolte

#include "SdlMediaPlayer.h"

#include "AudioDevice.h"
#include "RegularFile.h"
#include "TuneRendering.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace kwolte {

namespace {

// One piece of synthesis for a device that needs converting: 12 ms at 44.1 kHz.
constexpr int RenderFrames = 512;

// A standard MIDI file, bare or in a RIFF wrapper: anything else would only
// fail later, inside the synthesiser.
bool isMidi(const QByteArray& bytes)
{
    return bytes.startsWith("MThd") || (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "RMID");
}

// SDL2_mixer's music from an open file, which it then owns; nullptr (and the
// file closed) when that fails.
Mix_Music* musicFrom(int fd)
{
    FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
    if (!source) {
        std::fclose(file);
        return nullptr;
    }
    return Mix_LoadMUS_RW(source, 1);
}

} // namespace

SdlMediaPlayer::SdlMediaPlayer(std::shared_ptr<AudioDevice> device) : m_device(std::move(device))
{
    m_deviceKey = m_device->attach({[this] { return playState() == Playing; }, [this] { deviceClosing(); }});
}

SdlMediaPlayer::~SdlMediaPlayer()
{
    m_device->detach(m_deviceKey);
    // Once the hook is gone SDL_mixer no longer calls into this object.
    unhook();
    stop();
    unload();
    if (m_stream)
        SDL_FreeAudioStream(m_stream);
}

void SdlMediaPlayer::setFileName(const QString& path)
{
    if (path == m_fileName && isLoaded())
        return;
    stop();
    unload();
    m_fileName = path;
    load();
}

// The MIDI file; it does not wait on a FIFO.
void SdlMediaPlayer::load()
{
    if (isLoaded() || m_fileName.isEmpty())
        return;
    std::optional<QByteArray> bytes = readRegularFile(m_fileName, LargestMidiBytes);
    if (!bytes || !isMidi(*bytes))
        return;
    m_midi = std::move(*bytes);
}

// Its rendering when it lies beside it and was made from these very bytes,
// decoded for the device as it is open now; false when it is synthesised.
bool SdlMediaPlayer::loadRendering()
{
    if (!m_renderingLooked) {
        m_renderingLooked = true;
        const int rendering = tunerendering::openRenderingOf(m_fileName, m_midi);
        if (rendering >= 0)
            m_rendered = musicFrom(rendering);
    }
    return m_rendered != nullptr;
}

void SdlMediaPlayer::unload()
{
    if (m_rendered)
        Mix_FreeMusic(m_rendered);
    m_rendered = nullptr;
    m_renderingLooked = false;
    m_midi.clear();
}

// Nothing plays: the decoder and the converter were made for this opening of
// the device. The synthesiser stays, so the next tune starts as quickly.
void SdlMediaPlayer::deviceClosing()
{
    unhook();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        stopLocked();
    }
    if (m_rendered)
        Mix_FreeMusic(m_rendered);
    m_rendered = nullptr;
    m_renderingLooked = false;
    if (m_stream)
        SDL_FreeAudioStream(m_stream);
    m_stream = nullptr;
}

// SDL_mixer hands its music buffer to render() instead of playing its own
// music: for a tune that is synthesised.
bool SdlMediaPlayer::hook()
{
    if (m_hooked)
        return true;
    if (!m_device->isOpen())
        return false;
    int rate = 0;
    Uint16 deviceFormat = 0;
    int deviceChannels = 0;
    if (!Mix_QuerySpec(&rate, &deviceFormat, &deviceChannels) || rate <= 0)
        return false;
    if (!m_stream && (deviceFormat != AUDIO_S16SYS || deviceChannels != 2)) {
        // Any other device is fed through a converter.
        m_stream = SDL_NewAudioStream(AUDIO_F32SYS, 2, rate, deviceFormat, Uint8(deviceChannels), rate);
        if (!m_stream)
            return false;
    }
    Mix_HookMusic(&SdlMediaPlayer::mixHook, this);
    m_hooked = true;
    return true;
}

// SDL_mixer plays its own music again: a rendering.
void SdlMediaPlayer::unhook()
{
    if (!m_hooked)
        return;
    Mix_HookMusic(nullptr, nullptr);
    m_hooked = false;
}

bool SdlMediaPlayer::makeSynth()
{
    if (!hook())
        return false;
    // The device opens at the same rate each time, unless the sound server
    // gave another: then the synthesiser is made again for it.
    if (m_synth.synth() && m_synthRate == m_device->rate())
        return true;
    if (m_synthFailed)
        return false;
    m_synthRate = m_device->rate();
    m_synthFailed = !m_synth.make(m_synthRate, m_device->soundFont());
    return !m_synthFailed;
}

void SdlMediaPlayer::play()
{
    load();  // a file that failed before may be there now
    if (!isLoaded() || !m_device->ready())
        return;
    if (loadRendering()) {
        if (Mix_PlayingMusic())
            return;
        unhook();
        Mix_PlayMusic(m_rendered, m_playCount);
        return;
    }
    if (!makeSynth())
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_player && fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING)
        return;
    stopLocked();
    if (m_stream)
        SDL_AudioStreamClear(m_stream);
    // A new player resets the synthesiser when it starts the file (FluidSynth's
    // default), so every start sounds like the first.
    m_player = new_fluid_player(m_synth.synth());
    if (!m_player)
        return;
    if (fluid_player_add_mem(m_player, m_midi.constData(), size_t(m_midi.size())) != FLUID_OK
        || fluid_player_set_loop(m_player, m_playCount) != FLUID_OK || fluid_player_play(m_player) != FLUID_OK)
        stopLocked();
}

void SdlMediaPlayer::stop()
{
    if (m_rendered)
        Mix_HaltMusic();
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
    if (m_rendered)
        return Mix_PlayingMusic() ? Playing : Stopped;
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
// rendered, as SDL_mixer did: a program at rest without music costs nothing here.
void SdlMediaPlayer::render(unsigned char* out, int bytes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_player)
        return;
    fluid_synth_t* synth = m_synth.synth();
    if (!m_stream) {
        if (fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING)
            fluid_synth_write_s16(synth, bytes / 4, out, 0, 2, out, 1, 2);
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
        if (fluid_synth_write_float(synth, RenderFrames, piece, 0, 2, piece, 1, 2) != FLUID_OK
            || SDL_AudioStreamPut(m_stream, piece, int(sizeof piece)) != 0)
            return;
    }
}

} // namespace kwolte

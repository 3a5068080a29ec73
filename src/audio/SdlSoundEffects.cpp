#include "SdlSoundEffects.h"

#include "AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>

namespace kwolte {

namespace {

// How long the decoded chunk lasts at the device's rate.
Uint32 chunkMs(const Mix_Chunk* chunk)
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0)
        return 0;
    const Uint64 frameBytes = Uint64(SDL_AUDIO_BITSIZE(format) / 8) * Uint64(channels);
    return Uint32(chunk->alen / frameBytes * 1000 / Uint64(frequency));
}

} // namespace

SdlSoundEffects::SdlSoundEffects(std::shared_ptr<AudioDevice> device) : m_device(std::move(device)) {}

void SdlSoundEffects::playSync(const QByteArray& wav)
{
    if (wav.isEmpty() || wav.size() > INT_MAX || !m_device || !m_device->ready())
        return;

    SDL_RWops* rw = SDL_RWFromConstMem(wav.constData(), int(wav.size()));
    if (!rw)
        return;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);  // closes rw; the chunk keeps its own copy
    if (!chunk)
        return;

    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) {
        // A device that stops pulling samples must not hold the program for
        // ever: give up well after the sound should have ended.
        const Uint64 deadline = SDL_GetTicks64() + chunkMs(chunk) + 2000;
        while (Mix_Playing(channel) && SDL_GetTicks64() < deadline)
            SDL_Delay(5);
        Mix_HaltChannel(channel);
        // The mixer is done, but its last buffer is still on its way out.
        SDL_Delay(Uint32(m_device->bufferMs()));
    }
    Mix_FreeChunk(chunk);
}

} // namespace kwolte

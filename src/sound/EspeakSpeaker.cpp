#include "EspeakSpeaker.h"

#include "AudioDevice.h"
#include "EspeakVoice.h"
#include "SpokenTexts.h"

#include <QtEndian>

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cstring>

namespace kwolte {

namespace {

// A mono 16-bit WAV image, so SDL2_mixer converts espeak-ng's rate to the
// device's as it does for the sound effects.
QByteArray wavImage(const std::vector<qint16>& samples, int rate)
{
    const quint32 dataBytes = quint32(samples.size() * sizeof(qint16));
    QByteArray wav(44, '\0');
    char* h = wav.data();
    auto u32 = [](char* at, quint32 v) { qToLittleEndian<quint32>(v, at); };
    auto u16 = [](char* at, quint16 v) { qToLittleEndian<quint16>(v, at); };
    memcpy(h, "RIFF", 4);
    u32(h + 4, 36 + dataBytes);
    memcpy(h + 8, "WAVEfmt ", 8);
    u32(h + 16, 16);
    u16(h + 20, 1);  // PCM
    u16(h + 22, 1);  // mono
    u32(h + 24, quint32(rate));
    u32(h + 28, quint32(rate) * 2);
    u16(h + 32, 2);
    u16(h + 34, 16);
    memcpy(h + 36, "data", 4);
    u32(h + 40, dataBytes);
    for (qint16 s : samples) {
        char le[2];
        qToLittleEndian<qint16>(s, le);
        wav.append(le, 2);
    }
    return wav;
}

} // namespace

EspeakSpeaker::EspeakSpeaker(std::shared_ptr<AudioDevice> device) : m_device(std::move(device)) {}

EspeakSpeaker::~EspeakSpeaker()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_quit = true;
        ++m_request;  // a synthesis under way gives up at its next piece
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    if (m_chunk) {
        halt();
        Mix_FreeChunk(m_chunk);
    }
}

void EspeakSpeaker::say(const QString& sentence)
{
    if (sentence.isEmpty()) {
        stop();
        return;
    }
    // The device is opened here, on the interface thread, as for the effects;
    // the worker only ever sees an open device.
    if (!m_device || !m_device->ready())
        return;
    {
        // No mixer call here: the mixer's lock can be held for a while by
        // the audio thread (a tune being synthesised), and say() never waits.
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_request;
        m_pending = sentence;
        m_hasPending = true;
        if (!m_worker.joinable())
            m_worker = std::thread([this] { run(); });
    }
    m_wake.notify_all();
}

void EspeakSpeaker::stop()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_request;
        m_hasPending = false;
        m_pending.clear();
    }
    if (m_device && m_device->isOpen())
        halt();
}

void EspeakSpeaker::halt()
{
    std::lock_guard<std::mutex> guard(m_channelMutex);
    Mix_HaltChannel(AudioDevice::SpeechChannel);
}

bool EspeakSpeaker::busy()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_hasPending || m_preparing)
            return true;
    }
    return m_device && m_device->isOpen() && Mix_Playing(AudioDevice::SpeechChannel);
}

void EspeakSpeaker::run()
{
    std::vector<qint16> samples;
    for (;;) {
        QString text;
        unsigned request = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || m_hasPending; });
            if (m_quit)
                return;
            text = SpokenTexts::forEspeak(m_pending);
            m_hasPending = false;
            m_preparing = true;
            request = m_request;
        }
        halt();  // the sentence before stops now, not when this one is ready
        const bool whole = EspeakVoice::synthesise(text, samples, [this, request] { return m_request != request; });
        if (whole && !samples.empty())
            play(samples, EspeakVoice::sampleRate(), request);
        std::lock_guard<std::mutex> guard(m_mutex);
        m_preparing = false;
    }
}

void EspeakSpeaker::play(const std::vector<qint16>& samples, int rate, unsigned request)
{
    const QByteArray wav = wavImage(samples, rate);
    if (wav.size() > INT_MAX)
        return;
    // Converting to the device's format takes a moment: outside the lock.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.constData(), int(wav.size())), 1);
    if (!chunk)
        return;
    Mix_Chunk* old = nullptr;
    {
        // stop() bumps the request before it halts under this lock, so a
        // sentence it cut off can never start after it.
        std::lock_guard<std::mutex> guard(m_channelMutex);
        if (m_request != request) {
            old = chunk;  // overtaken while it was being prepared
        } else {
            Mix_HaltChannel(AudioDevice::SpeechChannel);
            old = m_chunk;
            m_chunk = chunk;
            Mix_PlayChannel(AudioDevice::SpeechChannel, m_chunk, 0);
        }
    }
    if (old)
        Mix_FreeChunk(old);
}

} // namespace kwolte

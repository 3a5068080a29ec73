#include "EspeakSpeaker.h"

#include "AudioDevice.h"
#include "EspeakVoice.h"
#include "SpokenTexts.h"

#include <QtEndian>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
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

EspeakSpeaker::EspeakSpeaker(std::shared_ptr<AudioDevice> device) : m_device(std::move(device))
{
    // The device stays open from say() until the sentence has been heard. The
    // worker is idle when it closes: the last sentence's samples can go.
    if (m_device)
        m_deviceKey = m_device->attach({[this] { return busy(); }, [this] {
                                             std::lock_guard<std::mutex> guard(m_channelMutex);
                                             if (m_chunk)
                                                 Mix_FreeChunk(m_chunk);
                                             m_chunk = nullptr;
                                         }});
}

EspeakSpeaker::~EspeakSpeaker()
{
    if (m_device)
        m_device->detach(m_deviceKey);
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

void EspeakSpeaker::say(const QString& sentence, Over over)
{
    if (sentence.isEmpty()) {
        stop();
        if (over)
            over();
        return;
    }
    queue(sentence, std::move(over), true);
}

void EspeakSpeaker::sayNext(const QString& sentence, Over over)
{
    if (sentence.isEmpty()) {
        if (over)
            over();
        return;
    }
    queue(sentence, std::move(over), false);
}

void EspeakSpeaker::queue(const QString& sentence, Over over, bool cut)
{
    // The device is opened here, on the interface thread, as for the effects;
    // the worker only ever sees an open device.
    if (!m_device || !m_device->ready()) {
        if (over)
            over();
        return;
    }
    std::vector<Over> dropped;
    {
        // No mixer call here: the mixer's lock can be held for a while by
        // the audio thread (a tune being synthesised), and say() never waits.
        // The worker halts what it is saying when it sees the cut.
        std::lock_guard<std::mutex> guard(m_mutex);
        if (cut) {
            ++m_request;
            dropped = takeWaiting();
        }
        m_waiting.push_back({sentence, std::move(over)});
        if (!m_worker.joinable())
            m_worker = std::thread([this] { run(); });
    }
    m_wake.notify_all();
    for (Over& o : dropped)
        tell(std::move(o));
}

void EspeakSpeaker::stop()
{
    std::vector<Over> dropped;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_request;
        dropped = takeWaiting();
    }
    m_wake.notify_all();
    if (m_device && m_device->isOpen())
        halt();
    for (Over& o : dropped)
        tell(std::move(o));
}

std::vector<Speaker::Over> EspeakSpeaker::takeWaiting()
{
    std::vector<Over> overs;
    for (Sentence& s : m_waiting)
        overs.push_back(std::move(s.over));
    m_waiting.clear();
    return overs;
}

// Told on the interface thread, never from the worker: what waits for a
// sentence is the window's business. Anything still on its way when the
// speaker goes goes with m_home.
void EspeakSpeaker::tell(Over over)
{
    if (over)
        QMetaObject::invokeMethod(&m_home, std::move(over), Qt::QueuedConnection);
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
        if (!m_waiting.empty() || m_working)
            return true;
    }
    return m_device && m_device->isOpen() && Mix_Playing(AudioDevice::SpeechChannel);
}

void EspeakSpeaker::run()
{
    std::vector<qint16> samples;
    for (;;) {
        Sentence sentence;
        unsigned request = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_waiting.empty(); });
            if (m_quit)
                return;
            sentence = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_working = true;
            request = m_request;
        }
        const QString text = SpokenTexts::forEspeak(sentence.text);
        const bool whole = EspeakVoice::synthesise(text, samples, [this, request] { return m_request != request; });
        if (whole && !samples.empty() && play(samples, EspeakVoice::sampleRate(), request))
            waitUntilHeard(request);
        tell(std::move(sentence.over));
        std::lock_guard<std::mutex> guard(m_mutex);
        m_working = false;
    }
}

bool EspeakSpeaker::play(const std::vector<qint16>& samples, int rate, unsigned request)
{
    const QByteArray wav = wavImage(samples, rate);
    if (wav.size() > INT_MAX)
        return false;
    // Converting to the device's format takes a moment: outside the lock.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.constData(), int(wav.size())), 1);
    if (!chunk)
        return false;
    Mix_Chunk* old = nullptr;
    bool playing = false;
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
            playing = Mix_PlayChannel(AudioDevice::SpeechChannel, m_chunk, 0) >= 0;
        }
    }
    if (old)
        Mix_FreeChunk(old);
    return playing;
}

// Until the mixer has played the sentence out and its last buffer has left
// the device, or until a cut; a cut halts it here, as say() leaves the mixer
// alone. The mixer has no word for a channel's end short of a process-wide
// hook, so it is asked a few dozen times a second: only while speaking.
bool EspeakSpeaker::waitUntilHeard(unsigned request)
{
    const auto buffer = std::chrono::milliseconds(m_device->bufferMs());
    const auto cut = [this, request] { return m_quit || m_request != request; };
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!cut()) {
        lock.unlock();
        const bool playing = Mix_Playing(AudioDevice::SpeechChannel) != 0;
        lock.lock();
        if (!playing) {
            if (!m_wake.wait_for(lock, buffer, cut))
                return true;
            break;
        }
        m_wake.wait_for(lock, std::chrono::milliseconds(20), cut);
    }
    lock.unlock();
    halt();
    return false;
}

} // namespace kwolte

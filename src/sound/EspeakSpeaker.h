#pragma once

#include "Speaker.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

struct Mix_Chunk;

namespace kwolte {

class AudioDevice;

// The game's voice: espeak-ng's Dutch voice, played through SDL2_mixer on a
// channel of its own. say() only hands the sentence to a worker thread, which
// synthesises it to memory and starts it playing; the interface thread never
// waits for speech. A newer sentence, stop() or a sound effect (see
// SdlAudioBackend) cuts off the one before, also while it is being prepared.
// Without a sound device nothing is synthesised at all.
class EspeakSpeaker final : public Speaker {
public:
    explicit EspeakSpeaker(std::shared_ptr<AudioDevice> device);
    ~EspeakSpeaker() override;
    EspeakSpeaker(const EspeakSpeaker&) = delete;
    EspeakSpeaker& operator=(const EspeakSpeaker&) = delete;

    void say(const QString& sentence) override;
    void stop() override;

    // From say() until the sentence has been mixed out or cut off.
    bool busy();

private:
    void run();
    void play(const std::vector<qint16>& samples, int rate, unsigned request);
    void halt();

    std::shared_ptr<AudioDevice> m_device;
    std::mutex m_mutex;  // the request and the worker's state
    std::condition_variable m_wake;
    QString m_pending;
    bool m_hasPending = false;
    bool m_preparing = false;
    bool m_quit = false;
    std::atomic<unsigned> m_request{0};  // bumped by every say() and stop()
    std::mutex m_channelMutex;           // the speech channel and m_chunk
    Mix_Chunk* m_chunk = nullptr;        // the sentence on the speech channel
    std::thread m_worker;
};

} // namespace kwolte

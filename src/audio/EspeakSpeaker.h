#pragma once

#include "Speaker.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct Mix_Chunk;

namespace kwolte {

class AudioDevice;

// The game's voice: espeak-ng's Dutch voice, played through SDL2_mixer on a
// channel of its own. say() and sayNext() only hand the sentence to a worker
// thread, which synthesises it to memory, plays it and waits until it has been
// heard before it takes the next; the interface thread never waits for speech.
// say(), stop() or a sound effect (see SdlAudioBackend) cuts off what is being
// said, also while it is being prepared. Without a sound device nothing is
// synthesised at all.
class EspeakSpeaker final : public Speaker {
public:
    explicit EspeakSpeaker(std::shared_ptr<AudioDevice> device);
    ~EspeakSpeaker() override;
    EspeakSpeaker(const EspeakSpeaker&) = delete;
    EspeakSpeaker& operator=(const EspeakSpeaker&) = delete;

    void say(const QString& sentence, Over over = {}) override;
    void sayNext(const QString& sentence, Over over = {}) override;
    void stop() override;

    // From say() until the last sentence has been heard or cut off.
    bool busy();

private:
    struct Sentence {
        QString text;
        Over over;
    };

    void run();
    bool play(const std::vector<qint16>& samples, int rate, unsigned request);
    bool waitUntilHeard(unsigned request);
    void halt();
    void queue(const QString& sentence, Over over, bool cut);
    std::vector<Over> takeWaiting();  // with m_mutex held
    void tell(Over over);

    std::shared_ptr<AudioDevice> m_device;
    QObject m_home;  // on the interface thread, where every sentence's end is told
    std::mutex m_mutex;  // the queue and the worker's state
    std::condition_variable m_wake;
    std::deque<Sentence> m_waiting;
    bool m_working = false;  // a sentence taken: being prepared, said or heard out
    bool m_quit = false;
    std::atomic<unsigned> m_request{0};  // bumped by every cut: say(), stop()
    std::mutex m_channelMutex;           // the speech channel and m_chunk
    Mix_Chunk* m_chunk = nullptr;        // the sentence on the speech channel
    std::thread m_worker;
    int m_deviceKey = -1;
};

} // namespace kwolte

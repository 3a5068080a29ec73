#pragma once

#include "ExerciseLog.h"
#include "HistoryDatabase.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kwolte {

// The game's play history: every judged exercise is handed to a thread of its
// own, which stores it in the database (see HistoryDatabase). record() only
// queues, so nothing the database does (opening it, checking it, waiting for
// another copy of the program, a slow disk) ever holds up the game.
//
// The thread starts with the first exercise, not with the program. An
// exercise that could not be stored (the database locked past its timeout,
// or not usable) stays queued and is tried again with the next one, and once
// more at the end. At most MaxQueued wait; past that the oldest is dropped.
class HistoryWriter final : public ExerciseLog {
public:
    static constexpr int MaxQueued = 1000;

    explicit HistoryWriter(const QString& file, int busyTimeoutMs = HistoryDatabase::BusyTimeoutMs);
    // Tries what is still queued, then ends the thread.
    ~HistoryWriter() override;

    void record(const ExerciseRecord& exercise) override;

    // Waits until everything recorded so far has been tried once; for tests
    // and benchmarks.
    void waitUntilTried();

    const QString& file() const { return m_file; }

private:
    void run();

    const QString m_file;
    const int m_busyTimeoutMs;
    std::mutex m_mutex;
    std::condition_variable m_wake;   // something new to do
    std::condition_variable m_tried;  // the queue has been tried
    std::deque<ExerciseRecord> m_queue;
    quint64 m_recorded = 0;   // exercises handed in
    quint64 m_triedUpTo = 0;  // of those, tried at least once
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace kwolte

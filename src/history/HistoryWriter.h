#pragma once

#include "ExerciseLog.h"
#include "HistoryDatabase.h"

#include <QSet>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace kwolte {

// The game's play history: every judged exercise is handed to a thread of its
// own, which stores it in the database (see HistoryDatabase). record() only
// queues, so nothing the database does (opening it, checking it, waiting for
// another copy of the program, a slow disk) ever holds up the game.
//
// No judged exercise is lost. One that could not be stored (the database
// locked past its timeout, or not usable) stays queued and is tried again with
// the next one, and once more at the end. The end has a bound (endBoundMs
// from finish()): what is still waiting then is kept in a pending file beside
// the database (see PendingExercises), as is the queue whenever more than
// MaxQueued wait. The thread starts with the writer and first stores what
// earlier runs left pending; the database is opened only when there is
// something to store.
class HistoryWriter final : public ExerciseLog {
public:
    static constexpr int MaxQueued = 1000;
    // Leaves the top ten's end its time before the end signals' watchdog.
    static constexpr int EndBoundMs = 1500;

    explicit HistoryWriter(const QString& file, int busyTimeoutMs = HistoryDatabase::BusyTimeoutMs,
                           int endBoundMs = EndBoundMs);
    // finish(), then waits for the thread: at most the end's bound and the
    // writing of a pending file.
    ~HistoryWriter() override;

    void record(const ExerciseRecord& exercise) override;

    // Called on the writer's thread after each exercise meant for a class is
    // stored (the class sender's wake-up). Set before the first record().
    void onStoredForClass(std::function<void()> stored) { m_onStoredForClass = std::move(stored); }

    // Starts the end without waiting for it: from now on no store waits past
    // the bound. Exercises recorded later are still kept.
    void finish();

    // Waits until everything recorded so far, and what the start found
    // pending, has been tried once; for tests and benchmarks.
    void waitUntilTried();

    const QString& file() const { return m_file; }

private:
    struct Waiting {
        ExerciseRecord exercise;
        int from;  // the pending file it came from (m_adopted), or -1
    };
    struct Adopted {
        QString path;
        int left;  // of its exercises, not stored yet
    };

    void run();
    bool storeWaiting(HistoryDatabase& db, std::unique_lock<std::mutex>& lock);
    void adopt(std::unique_lock<std::mutex>& lock);
    void keepPending(std::unique_lock<std::mutex>& lock, bool atEnd);

    const QString m_file;
    const int m_busyTimeoutMs;
    const int m_endBoundMs;
    std::atomic<qint64> m_endBy{std::numeric_limits<qint64>::max()};  // HistoryDatabase::steadyMs()
    std::mutex m_mutex;
    std::condition_variable m_wake;   // something new to do
    std::condition_variable m_tried;  // the queue has been tried
    std::deque<Waiting> m_queue;
    quint64 m_pokes = 0;      // records and finish()
    quint64 m_recorded = 0;   // exercises handed in
    quint64 m_triedUpTo = 0;  // of those, tried at least once
    bool m_started = false;   // what was pending at the start has been tried
    bool m_stopping = false;
    bool m_ended = false;
    // The thread's own:
    std::vector<Adopted> m_adopted;
    QSet<QString> m_passedOver;  // pending files that are not ours to read
    bool m_spilled = false;      // this run wrote waiting exercises to a pending file
    bool m_saidNoPendingFile = false;
    std::function<void()> m_onStoredForClass;
    std::thread m_thread;
};

} // namespace kwolte

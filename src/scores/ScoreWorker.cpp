#include "ScoreWorker.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace kwolte {

struct ScoreWorker::Shared {
    Shared(const ScoreStore& s, int wait) : store(s), keeper(store, wait), lockWaitMs(wait) {}

    struct Task {
        bool newSeries = false;
        QString name;
        double score = 0;
        int level = 0;
    };

    const ScoreStore store; // a copy: the worker may outlive its owner's
    ScoreKeeper keeper;
    const int lockWaitMs;

    std::mutex mutex;
    std::condition_variable wake;    // something to do
    std::condition_variable changed; // tried more, or done
    std::deque<Task> tasks;
    quint64 handedIn = 0;
    quint64 tried = 0;
    bool started = false; // what ended runs kept has been tried
    bool finishing = false;
    QDeadlineTimer deadline;
    bool done = false;
    bool allKept = true;
    QObject* context = nullptr; // cleared if the worker is left behind
    Lines lines;

    void deliver(const QStringList& list)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (context && lines) {
            QMetaObject::invokeMethod(
                context, [f = lines, list] { f(list); }, Qt::QueuedConnection);
        }
    }
};

ScoreWorker::ScoreWorker(const ScoreStore& store, QObject* context, Lines lines, int lockWaitMs,
                         ScoreKeeper::Report report)
    : m_shared(std::make_shared<Shared>(store, lockWaitMs))
{
    m_shared->context = context;
    m_shared->lines = std::move(lines);
    if (report)
        m_shared->keeper.setReport(std::move(report));
    m_thread = std::thread(&ScoreWorker::run, m_shared);
}

ScoreWorker::~ScoreWorker()
{
    finish();
}

void ScoreWorker::startSeries()
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->tasks.push_back({true, QString(), 0, 0});
    m_shared->wake.notify_one();
}

void ScoreWorker::recordCheck(const QString& name, double score, int level)
{
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->tasks.push_back({false, name, score, level});
    ++m_shared->handedIn;
    m_shared->wake.notify_one();
}

void ScoreWorker::waitUntilTried()
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    const quint64 until = m_shared->handedIn;
    m_shared->changed.wait(lock,
                           [&] { return (m_shared->started && m_shared->tried >= until) || m_shared->done; });
}

bool ScoreWorker::finish(int waitMs)
{
    if (m_finished)
        return m_allKept;
    m_finished = true;
    Shared& s = *m_shared;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.finishing = true;
    s.deadline = QDeadlineTimer(waitMs);
    s.wake.notify_one();
    // The worker keeps to the deadline itself; the margin is for a save it
    // was in the middle of.
    const bool ended =
        s.changed.wait_for(lock, std::chrono::milliseconds(waitMs + 200), [&] { return s.done; });
    if (!ended) {
        // Stuck in the file system: nothing here can help it, and the end
        // must not wait for it.
        s.context = nullptr;
        lock.unlock();
        m_thread.detach();
        m_allKept = false;
        return false;
    }
    m_allKept = s.allKept;
    lock.unlock();
    m_thread.join();
    return m_allKept;
}

void ScoreWorker::run(const std::shared_ptr<Shared>& shared)
{
    Shared& s = *shared;
    ScoreKeeper& keeper = s.keeper;
    // What ended runs kept for later goes in before this run's first check.
    keeper.save(s.lockWaitMs);
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.started = true;
        s.changed.notify_all();
    }
    bool lockWasBusy = false;
    for (;;) {
        std::deque<Shared::Task> tasks;
        bool finishing = false;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            const auto ready = [&] { return !s.tasks.empty() || s.finishing; };
            if (lockWasBusy)
                s.wake.wait_for(lock, std::chrono::milliseconds(RetryMs), ready);
            else
                s.wake.wait(lock, ready);
            tasks.swap(s.tasks);
            finishing = s.finishing;
        }
        quint64 checks = 0;
        for (const Shared::Task& task : tasks) {
            if (task.newSeries) {
                keeper.startSeries();
            } else {
                keeper.queue(task.name, task.score, task.level);
                ++checks;
            }
        }
        if (finishing) {
            const qint64 left = s.deadline.remainingTime() - KeepReserveMs;
            const bool kept = keeper.finish(int(std::max<qint64>(0, left)));
            std::lock_guard<std::mutex> lock(s.mutex);
            s.tried += checks;
            s.allKept = kept;
            s.done = true;
            s.changed.notify_all();
            return;
        }
        if (keeper.waiting() > 0) {
            const ScoreKeeper::Saved saved = keeper.save(s.lockWaitMs);
            // Another copy's save takes milliseconds; a top ten that cannot be
            // read or written waits for the next check instead.
            lockWasBusy = saved == ScoreKeeper::Saved::Busy;
            if (saved == ScoreKeeper::Saved::Yes)
                s.deliver(keeper.toonScores());
        }
        std::lock_guard<std::mutex> lock(s.mutex);
        s.tried += checks;
        s.changed.notify_all();
    }
}

} // namespace kwolte

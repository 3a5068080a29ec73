#include "HistoryWriter.h"

#include "HistoryDatabase.h"

namespace kwolte {

HistoryWriter::HistoryWriter(const QString& file, int busyTimeoutMs) : m_file(file), m_busyTimeoutMs(busyTimeoutMs)
{
}

HistoryWriter::~HistoryWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void HistoryWriter::record(const ExerciseRecord& exercise)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queue.size() >= std::size_t(MaxQueued)) {
            if (m_queue.size() == std::size_t(MaxQueued))
                qCWarning(lcHistory, "kwolte: de speelgeschiedenis %s houdt niet bij; de oudste oefeningen die nog "
                                     "wachtten, vallen weg",
                          qUtf8Printable(m_file));
            m_queue.pop_front();
        }
        m_queue.push_back(exercise);
        ++m_recorded;
        if (!m_thread.joinable())
            m_thread = std::thread(&HistoryWriter::run, this);
    }
    m_wake.notify_one();
}

void HistoryWriter::waitUntilTried()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_tried.wait(lock, [this] { return m_triedUpTo >= m_recorded || !m_thread.joinable(); });
}

void HistoryWriter::run()
{
    // The connection belongs to this thread from its first to its last use.
    HistoryDatabase db(m_file, m_busyTimeoutMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    quint64 seen = 0;  // m_recorded when the queue was last tried
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || m_recorded != seen; });
        const bool last = m_stopping;
        seen = m_recorded;
        // Each queued exercise in turn, oldest first, until one must wait.
        while (!m_queue.empty()) {
            const ExerciseRecord next = m_queue.front();
            lock.unlock();
            const HistoryDatabase::Stored stored = db.store(next);
            lock.lock();
            if (stored == HistoryDatabase::Stored::Retry)
                break;
            // record() may have dropped it meanwhile, the queue being full.
            if (!m_queue.empty() && m_queue.front() == next)
                m_queue.pop_front();
        }
        m_triedUpTo = seen;
        m_tried.notify_all();
        if (last)
            break;
    }
    m_queue.clear();
}

} // namespace kwolte

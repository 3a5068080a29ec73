#include "HistoryWriter.h"

#include "HistoryDatabase.h"
#include "PendingExercises.h"

#include <QFile>

#include <unistd.h>

namespace kwolte {

namespace {

void removeFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        ::unlink(QFile::encodeName(path).constData());
}

} // namespace

HistoryWriter::HistoryWriter(const QString& file, int busyTimeoutMs, int endBoundMs)
    : m_file(file), m_busyTimeoutMs(busyTimeoutMs), m_endBoundMs(endBoundMs)
{
    m_thread = std::thread(&HistoryWriter::run, this);
}

HistoryWriter::~HistoryWriter()
{
    finish();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        ++m_pokes;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void HistoryWriter::finish()
{
    qint64 none = std::numeric_limits<qint64>::max();
    m_endBy.compare_exchange_strong(none, HistoryDatabase::steadyMs() + m_endBoundMs);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_pokes;
    }
    m_wake.notify_one();
}

void HistoryWriter::record(const ExerciseRecord& exercise)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back({exercise, -1});
        ++m_recorded;
        ++m_pokes;
    }
    m_wake.notify_one();
}

void HistoryWriter::waitUntilTried()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_tried.wait(lock, [this] { return (m_started && m_triedUpTo >= m_recorded) || m_ended; });
}

void HistoryWriter::run()
{
    // The connection belongs to this thread from its first to its last use.
    HistoryDatabase db(m_file, m_busyTimeoutMs);
    db.setDeadline(&m_endBy);
    std::unique_lock<std::mutex> lock(m_mutex);
    adopt(lock);
    quint64 seenPokes = 0;
    bool again = true;  // what the start found pending is tried at once
    for (;;) {
        if (!again)
            m_wake.wait(lock, [&] { return m_stopping || m_pokes != seenPokes; });
        again = false;
        const bool last = m_stopping;
        seenPokes = m_pokes;
        const quint64 recorded = m_recorded;
        const bool allStored = storeWaiting(db, lock);
        if (allStored && m_spilled && !last) {
            // The database takes exercises again: what this run put aside
            // comes back.
            m_spilled = false;
            adopt(lock);
            again = !m_queue.empty();
        } else if (!allStored && m_queue.size() > std::size_t(MaxQueued) && !last) {
            keepPending(lock, false);
        }
        if (last)
            break;
        if (!again) {
            m_triedUpTo = recorded;
            m_started = true;
            m_tried.notify_all();
        }
    }
    keepPending(lock, true);
    m_ended = true;
    m_tried.notify_all();
}

// Each waiting exercise in turn, oldest first, until one must wait. A pending
// file goes once all of its exercises are in. False: some wait still.
bool HistoryWriter::storeWaiting(HistoryDatabase& db, std::unique_lock<std::mutex>& lock)
{
    while (!m_queue.empty()) {
        const Waiting next = m_queue.front();
        lock.unlock();
        const HistoryDatabase::Stored stored = db.store(next.exercise);
        QStringList done;
        if (stored == HistoryDatabase::Stored::Done && next.from >= 0 && --m_adopted[std::size_t(next.from)].left == 0)
            done << m_adopted[std::size_t(next.from)].path;
        removeFiles(done);
        if (stored == HistoryDatabase::Stored::Done && !next.exercise.klass.isEmpty() && m_onStoredForClass)
            m_onStoredForClass();
        lock.lock();
        if (stored == HistoryDatabase::Stored::Retry)
            return false;
        // Only this thread takes from the queue; record() adds at its back.
        m_queue.pop_front();
    }
    return true;
}

// Puts the exercises of the pending files beside the database at the front of
// the queue, as long as there is room. A file that cannot be read as ours is
// passed over (and said once); one that is not what we write is set aside.
void HistoryWriter::adopt(std::unique_lock<std::mutex>& lock)
{
    const qsizetype room = qsizetype(MaxQueued) - qsizetype(m_queue.size());
    lock.unlock();
    std::vector<Waiting> found;
    QStringList empty;
    for (const QString& path : PendingExercises::find(m_file)) {
        if (qsizetype(found.size()) >= room)
            break;
        if (m_passedOver.contains(path))
            continue;
        bool adoptedAlready = false;
        for (const Adopted& a : m_adopted)
            adoptedAlready = adoptedAlready || (a.path == path && a.left > 0);
        if (adoptedAlready)
            continue;
        QList<ExerciseRecord> exercises;
        QString why;
        switch (PendingExercises::read(path, &exercises, &why)) {
        case PendingExercises::Read::Gone:
            break;
        case PendingExercises::Read::Odd:
            m_passedOver.insert(path);
            qCWarning(lcHistory, "kwolte: %s is geen wachtbestand van de speelgeschiedenis (%s); het blijft liggen",
                      qUtf8Printable(path), qUtf8Printable(why));
            break;
        case PendingExercises::Read::Unreadable:
            m_passedOver.insert(path);
            if (PendingExercises::setAside(path))
                qCWarning(lcHistory, "kwolte: het wachtbestand %s is onleesbaar (%s); opzij gezet als %s.unreadable",
                          qUtf8Printable(path), qUtf8Printable(why), qUtf8Printable(path));
            else
                qCWarning(lcHistory, "kwolte: het wachtbestand %s is onleesbaar (%s); het blijft liggen",
                          qUtf8Printable(path), qUtf8Printable(why));
            break;
        case PendingExercises::Read::Ok:
            if (exercises.isEmpty()) {
                empty << path;
                break;
            }
            m_adopted.push_back({path, int(exercises.size())});
            for (const ExerciseRecord& e : exercises)
                found.push_back({e, int(m_adopted.size()) - 1});
            break;
        }
    }
    removeFiles(empty);
    lock.lock();
    m_queue.insert(m_queue.begin(), found.begin(), found.end());
}

// Writes every waiting exercise into a new pending file; the pending files
// they came from then go. At the end this is the last word: what cannot be
// written there is lost, and said so. During play (too many waiting) a failed
// write keeps them queued.
void HistoryWriter::keepPending(std::unique_lock<std::mutex>& lock, bool atEnd)
{
    if (m_queue.empty())
        return;
    QList<ExerciseRecord> exercises;
    for (const Waiting& w : m_queue)
        exercises << w.exercise;
    QStringList sources;
    for (const Adopted& a : m_adopted) {
        if (a.left > 0)
            sources << a.path;
    }
    lock.unlock();
    QString why;
    const QString written = PendingExercises::write(m_file, exercises, &why);
    if (!written.isEmpty())
        removeFiles(sources);
    lock.lock();
    const int n = int(exercises.size());
    if (written.isEmpty()) {
        if (atEnd) {
            qCWarning(lcHistory, "kwolte: %d oefening(en) konden niet in de speelgeschiedenis %s bewaard worden, en ook "
                                 "niet in een wachtbestand ernaast (%s); ze gaan verloren",
                      n, qUtf8Printable(m_file), qUtf8Printable(why));
            m_queue.clear();
        } else if (!m_saidNoPendingFile) {
            m_saidNoPendingFile = true;
            qCWarning(lcHistory, "kwolte: de %d oefeningen die op de speelgeschiedenis %s wachten, kunnen niet in een "
                                 "wachtbestand (%s); ze blijven in het geheugen wachten",
                      n, qUtf8Printable(m_file), qUtf8Printable(why));
        }
        return;
    }
    // record() may have added some behind them meanwhile; those stay.
    m_queue.erase(m_queue.begin(), m_queue.begin() + n);
    m_adopted.clear();
    if (atEnd) {
        qCWarning(lcHistory, "kwolte: de speelgeschiedenis %s was bij het afsluiten niet te gebruiken; %d oefening(en) "
                             "wachten in %s en worden bij de volgende start bewaard",
                  qUtf8Printable(m_file), n, qUtf8Printable(written));
    } else {
        m_spilled = true;
        qCWarning(lcHistory, "kwolte: de speelgeschiedenis %s blijft bezet; de %d oefeningen die wachtten, staan nu in "
                             "%s en worden bewaard zodra het kan",
                  qUtf8Printable(m_file), n, qUtf8Printable(written));
    }
}

} // namespace kwolte

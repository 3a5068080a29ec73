#include "ScoreKeeper.h"

#include "FileLock.h"
#include "ScoreStore.h"

#include <QFile>

#include <cmath>
#include <cstdio>

namespace kwolte {

namespace {

bool holds(const ScoreTable& t, int slot, const QString& name, double score, double level)
{
    return t.name(slot) == name && t.score(slot) == score && t.level(slot) == level;
}

void toStandardError(const QString& line)
{
    std::fprintf(stderr, "kwolte: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

ScoreKeeper::ScoreKeeper(const ScoreStore& store, int lockWaitMs)
    : m_store(store), m_lockWaitMs(lockWaitMs), m_report(toStandardError)
{
}

void ScoreKeeper::startSeries()
{
    // The last series' entry is forgotten when the first check of this one is
    // entered: a check of the last one may still wait for the lock.
    ++m_series;
}

int ScoreKeeper::findOwn() const
{
    if (m_own.occurrence == 0)
        return 0;
    int seen = 0;
    for (int i = 1; i <= ScoreTable::Slots; ++i) {
        if (holds(m_table, i, m_own.name, m_own.score, m_own.level) && ++seen == m_own.occurrence)
            return i;
    }
    return 0;
}

void ScoreKeeper::rememberOwn(int slot)
{
    if (slot == 0) {
        m_own = OwnEntry();
        return;
    }
    m_own = {m_table.name(slot), m_table.score(slot), m_table.level(slot), 0};
    for (int i = 1; i <= slot; ++i) {
        if (holds(m_table, i, m_own.name, m_own.score, m_own.level))
            ++m_own.occurrence;
    }
}

void ScoreKeeper::reportOnce(bool& told, const QString& line)
{
    if (told)
        return;
    told = true;
    if (m_report)
        m_report(line);
}

void ScoreKeeper::queue(const QString& name, double score, int level)
{
    m_waiting.push_back({name.isEmpty() ? ScoreTable::DefaultName : name, score, level, m_series});
}

QStringList ScoreKeeper::recordCheck(const QString& name, double score, int level)
{
    queue(name, score, level);
    if (save(m_lockWaitMs) != Saved::Yes)
        return m_table.lines();
    return toonScores();
}

ScoreKeeper::Saved ScoreKeeper::save(int lockWaitMs)
{
    // A file that does not read as pending checks is left alone, and never
    // makes a save of its own.
    if (m_waiting.empty() && PendingChecks::find(m_store.activeFile()).empty())
        return Saved::Yes;
    // Without a usable lock file the checks go on as they would alone.
    const FileLock lock(m_store.lockFile(), lockWaitMs);
    if (lock.state() == FileLock::State::Busy)
        return Saved::Busy;
    const ScoreStore::Loaded loaded = m_store.read(m_table);
    if (loaded.keep) {
        reportOnce(m_toldUnreadable, QStringLiteral("de top 10 (%1) kan niet gelezen worden (%2); hij wordt niet "
                                                    "overschreven en de scores worden bewaard voor later")
                                         .arg(loaded.file, loaded.why));
        return Saved::Unreadable;
    }
    const ScoreTable read = m_table;
    const OwnEntry own = m_own;
    const int ownSeries = m_ownSeries;
    // Taken while the lock is held: a run that keeps checks later writes a
    // file this list does not hold, and nobody else can take one of these.
    const std::vector<PendingChecks::Kept> pending = PendingChecks::find(m_store.activeFile());
    for (const PendingChecks::Kept& kept : pending)
        enterPending(kept.checks);
    for (const ScoreCheck& check : m_waiting)
        enter(check);
    if (!m_store.save(m_table, loaded.encoding)) {
        m_table = read;
        m_own = own;
        m_ownSeries = ownSeries;
        reportOnce(m_toldFailed, QStringLiteral("de top 10 (%1) kan niet bewaard worden; de scores worden "
                                                "bewaard voor later")
                                     .arg(m_store.activeFile()));
        return Saved::Failed;
    }
    m_waiting.clear();
    // Only now: removed before the save, a failed save would lose them; the
    // lock keeps every other copy from entering them a second time meanwhile.
    for (const PendingChecks::Kept& kept : pending)
        QFile::remove(kept.path);
    return Saved::Yes;
}

bool ScoreKeeper::finish(int lockWaitMs)
{
    if (m_waiting.empty() || save(lockWaitMs) == Saved::Yes)
        return true;
    const int count = waiting();
    const QString kept = keepWaiting();
    if (m_report) {
        m_report(kept.isEmpty()
                     ? QStringLiteral("%1 score(s) konden niet in de top 10 en ook niet bewaard worden").arg(count)
                     : QStringLiteral("%1 score(s) konden nog niet in de top 10 en zijn bewaard in %2; ze komen "
                                      "erin bij de volgende start")
                           .arg(count)
                           .arg(kept));
    }
    return !kept.isEmpty();
}

QString ScoreKeeper::keepWaiting()
{
    if (m_waiting.empty())
        return QString();
    PendingChecks pending;
    pending.own = m_own;
    pending.ownSeries = m_ownSeries;
    pending.checks = m_waiting;
    const QString path = pending.keep(m_store.activeFile());
    if (!path.isEmpty())
        m_waiting.clear();
    return path;
}

ScoreKeeper::Emptied ScoreKeeper::empty(const ScoreStore& store, int waitMs)
{
    const FileLock lock(store.lockFile(), waitMs);
    if (lock.state() == FileLock::State::Busy)
        return Emptied::Busy;
    if (!store.save(ScoreTable()))
        return Emptied::Failed;
    PendingChecks::removeAll(store.activeFile());
    return Emptied::Yes;
}

void ScoreKeeper::enterPending(const PendingChecks& pending)
{
    // The ended run's own series, not this one's: this keeper's entry is
    // found again afterwards as always, by what it last wrote.
    const OwnEntry own = m_own;
    const int ownSeries = m_ownSeries;
    m_own = pending.own;
    m_ownSeries = pending.ownSeries;
    for (const ScoreCheck& check : pending.checks)
        enter(check);
    m_own = own;
    m_ownSeries = ownSeries;
}

void ScoreKeeper::enter(const ScoreCheck& check)
{
    const bool sameSeries = check.series == m_ownSeries && m_own.occurrence != 0 && m_own.name == check.player &&
                            m_own.level == check.level && check.score >= m_own.score;
    if (!sameSeries)
        m_own = OwnEntry();
    m_ownSeries = check.series;

    QString player = check.player;
    const double score = check.score;
    const int own = findOwn();
    if (!std::isfinite(score)) {
        // Could not be written back; the table stays as it is.
    } else if (own != 0 && score == m_own.score) {
        // Unchanged: the entry stands; the file is written back all the same.
    } else if (own != 0) {
        // Taken out and entered again: with the higher score it lands at or
        // above its old slot, and with its slot free nothing drops off the end.
        m_table.remove(own);
        rememberOwn(m_table.insert(player, score, check.level));
    } else {
        rememberOwn(m_table.insert(player, score, check.level));
    }
}

QStringList ScoreKeeper::toonScores()
{
    m_store.load(m_table);
    return m_table.lines();
}

} // namespace kwolte

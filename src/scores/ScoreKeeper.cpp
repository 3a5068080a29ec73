#include "ScoreKeeper.h"

#include "FileLock.h"
#include "ScoreStore.h"

#include <cmath>

namespace kwolte {

namespace {

bool holds(const ScoreTable& t, int slot, const QString& name, double score, double level)
{
    return t.name(slot) == name && t.score(slot) == score && t.level(slot) == level;
}

} // namespace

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
        m_own = Entry();
        return;
    }
    m_own = {m_table.name(slot), m_table.score(slot), m_table.level(slot), 0};
    for (int i = 1; i <= slot; ++i) {
        if (holds(m_table, i, m_own.name, m_own.score, m_own.level))
            ++m_own.occurrence;
    }
}

QStringList ScoreKeeper::recordCheck(const QString& name, double score, int level)
{
    m_waiting.push_back({name.isEmpty() ? ScoreTable::DefaultName : name, score, level, m_series});
    if (!saveWaiting(m_lockWaitMs))
        return m_table.lines();
    return toonScores();
}

bool ScoreKeeper::finish()
{
    return m_waiting.empty() || saveWaiting(FinishLockWaitMs);
}

bool ScoreKeeper::saveWaiting(int lockWaitMs)
{
    // Without a usable lock file the checks go on as they would alone.
    const FileLock lock(m_store.lockFile(), lockWaitMs);
    if (lock.state() == FileLock::State::Busy)
        return false;
    m_store.load(m_table);
    for (const Check& check : m_waiting)
        enter(check);
    m_waiting.clear();
    m_store.save(m_table);
    return true;
}

ScoreKeeper::Emptied ScoreKeeper::empty(const ScoreStore& store, int waitMs)
{
    const FileLock lock(store.lockFile(), waitMs);
    if (lock.state() == FileLock::State::Busy)
        return Emptied::Busy;
    return store.save(ScoreTable()) ? Emptied::Yes : Emptied::Failed;
}

void ScoreKeeper::enter(const Check& check)
{
    const bool sameSeries = check.series == m_ownSeries && m_own.occurrence != 0 && m_own.name == check.player &&
                            m_own.level == check.level && check.score >= m_own.score;
    if (!sameSeries)
        m_own = Entry();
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

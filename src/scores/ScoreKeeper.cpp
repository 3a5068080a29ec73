#include "ScoreKeeper.h"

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
    m_own = Entry();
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
    QString player = name.isEmpty() ? ScoreTable::DefaultName : name;
    m_store.load(m_table);

    const bool sameSeries =
        m_own.occurrence != 0 && m_own.name == player && m_own.level == level && score >= m_own.score;
    if (!sameSeries)
        m_own = Entry();

    const int own = findOwn();
    if (!std::isfinite(score)) {
        // Could not be written back; the table stays as it is.
    } else if (own != 0 && score == m_own.score) {
        // Unchanged: the entry stands; the file is written back all the same.
    } else if (own != 0) {
        // Taken out and entered again: with the higher score it lands at or
        // above its old slot, and with its slot free nothing drops off the end.
        m_table.remove(own);
        rememberOwn(m_table.insert(player, score, level));
    } else {
        rememberOwn(m_table.insert(player, score, level));
    }

    m_store.save(m_table);
    return toonScores();
}

QStringList ScoreKeeper::toonScores()
{
    m_store.load(m_table);
    return m_table.lines();
}

void ScoreKeeper::voegScoreToe(QString& strNaam, double score, double niveau)
{
    m_table.insert(strNaam, score, niveau);
}

void ScoreKeeper::bewaarScores()
{
    m_store.save(m_table);
}

} // namespace kwolte

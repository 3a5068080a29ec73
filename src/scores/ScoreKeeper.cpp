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

void ScoreKeeper::bewaarScores()
{
    m_store.save(m_table);
}

} // namespace kwolte

#include "ScoreKeeper.h"

#include "ScoreStore.h"

namespace kwolte {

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

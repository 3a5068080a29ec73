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

QStringList ScoreKeeper::recordCheck(const QString& name, double score, int level)
{
    QString player = name;
    toonScores();
    voegScoreToe(player, score, level);
    bewaarScores();
    return toonScores();
}

void ScoreKeeper::bewaarScores()
{
    m_store.save(m_table);
}

} // namespace kwolte

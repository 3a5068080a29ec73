#pragma once

#include "ScoreTable.h"

#include <QStringList>

namespace kwolte {

class ScoreStore;

// The main window's top ten: its table and the three steps the answer check
// runs after every judged exercise, in this order:
//     lines = toonScores(); voegScoreToe(name, score, level); bewaarScores(); lines = toonScores();
// The caller puts the lines into the top-ten window's list.
class ScoreKeeper {
public:
    explicit ScoreKeeper(const ScoreStore& store) : m_store(store) {}

    // A new series begins.
    void startSeries() {}
    // The whole sequence after one judged exercise; returns the ten list lines.
    QStringList recordCheck(const QString& name, double score, int level);

    // Reads the file into the table (slots it does not fill keep what they
    // held) and returns the ten list lines.
    QStringList toonScores();
    // Enters the running score when it beats slot 10. An empty strNaam becomes
    // "vriendje", in the caller's variable too.
    void voegScoreToe(QString& strNaam, double score, double niveau);
    // Writes slots 1 to 10 to the file; a failed save keeps the old file.
    void bewaarScores();

    const ScoreTable& table() const { return m_table; }

private:
    const ScoreStore& m_store;
    ScoreTable m_table;
};

} // namespace kwolte

#pragma once

#include "ScoreTable.h"

#include <QStringList>

namespace kwolte {

class ScoreStore;

// The main window's top ten: its table and what runs after every judged
// exercise.
//
// A series holds at most one entry. Its running score enters the table when it
// beats slot 10 and from then on that same entry moves up as the score grows;
// an unchanged score adds nothing. Entries of earlier series, also the same
// player's, leave only by being outranked. The file is saved after every check,
// so a series cut short still counts.
//
// The table is read from the file at every check (another copy of the program
// may have written it), so the series finds its own entry again by what it
// last wrote: the same name, score and level, counted among identical entries
// from the top as it stood then (an identical entry inserted later by someone
// else lies below it, since ties go below). When it is gone (outranked, or
// removed by someone else) the score is entered again as a new entry.
class ScoreKeeper {
public:
    explicit ScoreKeeper(const ScoreStore& store) : m_store(store) {}

    // A new series begins: the entry of the last one is no longer its own.
    void startSeries();
    // After one answer check: reads the file, enters or moves the series' entry,
    // saves, reads the file again and returns the ten lines of the top-ten list.
    // An empty name is stored as "vriendje". A score below the series' entry, or
    // another name or level, cannot be the same series and starts a new one.
    QStringList recordCheck(const QString& name, double score, int level);

    // The three steps of the earlier answer check, in this order:
    //     lines = toonScores(); voegScoreToe(name, score, level); bewaarScores(); lines = toonScores();
    // They insert the running score as a new entry at every check.
    //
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
    struct Entry {
        QString name;
        double score = 0;
        double level = 0;
        int occurrence = 0; // 1 for the topmost identical entry; 0: none
    };

    // The slot of the series' entry in the table, or 0.
    int findOwn() const;
    void rememberOwn(int slot);

    const ScoreStore& m_store;
    ScoreTable m_table;
    Entry m_own;
};

} // namespace kwolte

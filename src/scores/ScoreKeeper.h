#pragma once

#include "ScoreTable.h"

#include <QStringList>

#include <vector>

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
//
// From the read to the save the keeper holds the lock beside the file (see
// FileLock), so two copies that check at the same moment take turns. A copy
// that cannot have it within lockWaitMs plays on: the check waits, in order,
// and is saved with the next one, or by finish() at the end.
class ScoreKeeper {
public:
    static constexpr int LockWaitMs = 250;
    static constexpr int FinishLockWaitMs = 2000;

    explicit ScoreKeeper(const ScoreStore& store, int lockWaitMs = LockWaitMs)
        : m_store(store), m_lockWaitMs(lockWaitMs)
    {
    }

    // A new series begins: the entry of the last one is no longer its own.
    void startSeries();
    // After one answer check: reads the file, enters or moves the series' entry,
    // saves, reads the file again and returns the ten lines of the top-ten list.
    // An empty name is stored as "vriendje". A score below the series' entry, or
    // another name or level, cannot be the same series and starts a new one.
    // While the lock is busy nothing is read or saved and the lines are those
    // last read.
    QStringList recordCheck(const QString& name, double score, int level);
    // The program ends: checks still waiting for the lock are saved now, the
    // lock waited for up to FinishLockWaitMs. False when some are still unsaved.
    bool finish();
    // Checks that wait for the lock.
    int waiting() const { return int(m_waiting.size()); }

    enum class Emptied { Yes, Busy, Failed };
    // The parents' window empties the top ten: ten empty slots, saved the way
    // a check saves, under the same lock (waited for up to waitMs), so a game
    // saving at that moment is neither overwritten nor lost.
    static Emptied empty(const ScoreStore& store, int waitMs = FinishLockWaitMs);

    // Reads the file into the table (slots it does not fill keep what they
    // held) and returns the ten list lines.
    QStringList toonScores();

    const ScoreTable& table() const { return m_table; }

  private:
    struct Entry {
        QString name;
        double score = 0;
        double level = 0;
        int occurrence = 0; // 1 for the topmost identical entry; 0: none
    };
    struct Check {
        QString player;
        double score = 0;
        int level = 0;
        int series = 0;
    };

    // Under the lock: loads, enters every waiting check, saves. False (and
    // nothing touched) while someone else holds the lock.
    bool saveWaiting(int lockWaitMs);
    void enter(const Check& check);
    // The slot of the series' entry in the table, or 0.
    int findOwn() const;
    void rememberOwn(int slot);

    const ScoreStore& m_store;
    int m_lockWaitMs;
    ScoreTable m_table;
    int m_series = 0;     // counts startSeries()
    Entry m_own;          // the entry last written for ...
    int m_ownSeries = 0;  // ... this series
    std::vector<Check> m_waiting;
};

} // namespace kwolte

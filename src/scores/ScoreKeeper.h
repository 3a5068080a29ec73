#pragma once

#include "PendingChecks.h"
#include "ScoreTable.h"

#include <QStringList>

#include <functional>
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
// and is saved with the next one, or by the next try (see ScoreWorker, which
// runs a keeper off the interface thread). What still waits when the program
// ends is kept beside the top ten (see PendingChecks) and entered by the next
// save of any copy; a keeper's first save (at the start) looks for it.
//
// A top ten that is there but cannot be read is never saved over: the checks
// wait as they do for a busy lock, and one line on standard error says why.
class ScoreKeeper {
public:
    static constexpr int LockWaitMs = 250;
    static constexpr int FinishLockWaitMs = 2000;

    // Where the keeper's lines for standard error go.
    using Report = std::function<void(const QString& line)>;

    explicit ScoreKeeper(const ScoreStore& store, int lockWaitMs = LockWaitMs);

    // A new series begins: the entry of the last one is no longer its own.
    void startSeries();
    // After one answer check: queue() and save(), then the ten lines of the
    // top-ten list as the file now stands.
    // While the lock is busy nothing is read or saved and the lines are those
    // last read.
    QStringList recordCheck(const QString& name, double score, int level);
    // Queues one check to wait for the next save. An empty name is stored as
    // "vriendje". A score below the series' entry, or another name or level,
    // cannot be the same series and starts a new one.
    void queue(const QString& name, double score, int level);

    enum class Saved {
        Yes,        // every waiting check is in the file (also: nothing to do)
        Busy,       // another copy held the lock for the whole wait
        Unreadable, // the top ten is there but cannot be read
        Failed      // the file could not be written
    };
    // Under the lock: loads, enters the pending checks of ended runs and every
    // waiting check, saves. Anything but Yes leaves the file and the waiting
    // checks as they were.
    Saved save(int lockWaitMs);
    // The program ends: checks still waiting for the lock are saved now, the
    // lock waited for up to lockWaitMs; what still waits then is kept beside
    // the top ten for the next copy, said in one line. False when some could
    // not be kept at all.
    bool finish(int lockWaitMs = FinishLockWaitMs);
    // Writes the waiting checks to a pending file and forgets them; its path,
    // or empty when nothing could be kept.
    QString keepWaiting();
    // Checks that wait for the lock.
    int waiting() const { return int(m_waiting.size()); }

    void setReport(Report report) { m_report = std::move(report); }

    enum class Emptied { Yes, Busy, Failed };
    // The parents' window empties the top ten: ten empty slots, saved the way
    // a check saves, under the same lock (waited for up to waitMs), so a game
    // saving at that moment is neither overwritten nor lost. Checks kept by
    // runs that ended before go with it: they belong to the old top ten. (A
    // game still running saves its next check into the empty top ten, as it
    // would have without the lock.) A top ten that cannot be read is emptied
    // all the same: the parents asked for exactly that.
    static Emptied empty(const ScoreStore& store, int waitMs = FinishLockWaitMs);

    // Reads the file into the table (slots it does not fill keep what they
    // held) and returns the ten list lines.
    QStringList toonScores();

    const ScoreTable& table() const { return m_table; }

  private:
    void enter(const ScoreCheck& check);
    // The checks of an ended run, from the entry it had written.
    void enterPending(const PendingChecks& pending);
    // The slot of the series' entry in the table, or 0.
    int findOwn() const;
    void rememberOwn(int slot);
    void reportOnce(bool& told, const QString& line);

    const ScoreStore& m_store;
    int m_lockWaitMs;
    ScoreTable m_table;
    int m_series = 0;     // counts startSeries()
    OwnEntry m_own;       // the entry last written for ...
    int m_ownSeries = 0;  // ... this series
    std::vector<ScoreCheck> m_waiting;
    Report m_report;
    bool m_toldUnreadable = false;
    bool m_toldFailed = false;
};

} // namespace kwolte

#pragma once

#include "ScoreKeeper.h"
#include "ScoreStore.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <thread>

class QObject;

namespace kwolte {

// Runs the top ten's keeper on a thread of its own, so the window never waits
// for the lock, the read or the save. Checks go in in the order handed in;
// after each save the ten list lines are handed to `lines` on the thread of
// `context` (a queued call), for a top-ten window that is open.
//
// A check that finds the lock busy waits and is tried again every RetryMs and
// with each new check, so it lands as soon as the other copy lets go. At its
// start the worker enters what ended runs kept beside the top ten.
//
// finish() gives the worker at most its bound to save what still waits and
// keeps the rest beside the top ten (see PendingChecks) for the next copy;
// the program's end has a deadline, another program's lock does not.
class ScoreWorker {
  public:
    static constexpr int FinishWaitMs = 1500;
    static constexpr int RetryMs = 250;
    // Of the end's bound, kept for writing the pending file.
    static constexpr int KeepReserveMs = 300;

    using Lines = std::function<void(const QStringList& lines)>;

    // An empty report writes to standard error.
    ScoreWorker(const ScoreStore& store, QObject* context, Lines lines,
                int lockWaitMs = ScoreKeeper::LockWaitMs, ScoreKeeper::Report report = {});
    // finish() when nobody did.
    ~ScoreWorker();
    ScoreWorker(const ScoreWorker&) = delete;
    ScoreWorker& operator=(const ScoreWorker&) = delete;

    // Both only queue and return at once.
    void startSeries();
    void recordCheck(const QString& name, double score, int level);

    // Waits at most about waitMs: every check is then in the top ten or kept
    // for the next copy. False when some could be neither (or the worker did
    // not end in time; it is then left to end by itself).
    bool finish(int waitMs = FinishWaitMs);

    // Waits until what ended runs kept and every check handed in so far have
    // been tried once; for tests.
    void waitUntilTried();

  private:
    struct Shared;
    static void run(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    bool m_finished = false;
    bool m_allKept = true;
};

} // namespace kwolte

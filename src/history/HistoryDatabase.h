#pragma once

#include "ExerciseRecord.h"

#include <QDate>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <atomic>

#include <sys/types.h>

namespace kwolte {

// Faults of the play history go to standard error on this category, each kind
// once in the life of a connection.
Q_DECLARE_LOGGING_CATEGORY(lcHistory)

// One connection to the play history, the SQLite file kwolte.sqlite that lies
// beside the top ten. Used on one thread only (Qt's rule for a connection).
//
// Opening creates the file with mode 0600 (and tightens an older file to it),
// checks the file, sets the connection up (WAL journal, a busy timeout, freed
// content wiped) and brings its tables to this version. Nothing here ever
// throws or waits longer than the busy timeout:
//   - a file that cannot be opened or written (a folder that is not ours, a
//     name that is a folder, a link or a FIFO, a missing driver): the fault
//     is logged and the call fails; the next call tries again;
//   - a damaged file (not a database, or failing its check or a statement as
//     corrupt): it is moved aside as kwolte.sqlite.damaged-<date>, never
//     deleted, with its -wal and -shm beside it, and a new one is started;
//   - a database locked by another copy of the program past the busy timeout:
//     the call fails and says so, the caller may try again later.
//
// Every wait for another copy's lock is SQLite's busy handler, ours here, so
// that it also ends at a deadline the caller may set from another thread (the
// end of the program); the one lock SQLite takes without asking the handler
// (the change to the WAL journal) is waited for the same way.
class HistoryDatabase {
public:
    static constexpr int BusyTimeoutMs = 3000;

    // "<folder of the top-ten file>/kwolte.sqlite".
    static QString fileBeside(const QString& topTenFile);
    // The name a damaged file is moved to on that day: file + ".damaged-" + the
    // date, and "-2", "-3", ... when that name is taken.
    static QString damagedName(const QString& file, const QDate& day);

    // Whether opening reads every page to find damage at once. The game's
    // writer does (on its own thread); the parents' window, which must open
    // quickly, does not: damage that one of its queries meets still sends the
    // file aside, only with the journal mode already set in its header.
    enum class CheckAtOpen { Yes, No };

    explicit HistoryDatabase(const QString& file, int busyTimeoutMs = BusyTimeoutMs,
                             CheckAtOpen check = CheckAtOpen::Yes);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    const QString& file() const { return m_file; }

    // The time on a steady clock, in ms, as setDeadline() takes it.
    static qint64 steadyMs();
    // No wait for a lock and no statement of this connection goes on past
    // *steadyMsAt: it fails as busy instead (store() then answers Retry and
    // says nothing). Read at every step of a wait, so another thread may set
    // it while a store waits. Null (the default): no deadline.
    void setDeadline(const std::atomic<qint64>* steadyMsAt) { m_deadline = steadyMsAt; }
    bool pastDeadline() const;

    // True when the history can be used; opens it first when needed.
    bool open();
    bool isOpen() const { return m_open; }
    void close();

    enum class Stored { Done, Retry };
    // Stores one exercise in a transaction of its own. Retry: it was not
    // stored (locked, or the file cannot be used now); the fault is logged.
    Stored store(const ExerciseRecord& exercise);

    // Removes every exercise of that child, under any spelling with spaces
    // around the name, and wipes it from the file.
    bool removeChild(const QString& child);

    // For the queries of the statistics, on this thread; open() first.
    QSqlDatabase connection() const;
    // Called with the error of a failed query: when it says the file is
    // damaged, the file is moved aside and a new one started (true).
    bool recoverFrom(const QSqlError& error);

    enum class Fault { CannotOpen, Damaged, Busy, Failed };
    static Fault classify(const QSqlError& error);
    // The kind of the last fault met, for a caller that must say why a call
    // failed; Failed when none was met yet.
    Fault lastFault() const { return m_lastFault; }
    // Where this connection last moved a damaged file; empty when it never did.
    const QString& movedAside() const { return m_movedAside; }

private:
    enum class Opened { Ready, Damaged, Failed };
    Opened tryOpen();
    bool prepareFile();
    bool setUp(QSqlDatabase& db, QSqlError* error);
    bool insert(const ExerciseRecord& exercise, QSqlError* error);
    void moveAside();
    void report(Fault fault, const QString& why);
    void watchWaits(QSqlDatabase& db);
    bool setJournal(QSqlQuery& q, QSqlError* error);
    bool waitForLock(int attempt, qint64 since) const;
    static int onBusy(void* self, int attempt);
    static int onProgress(void* self);

    QString m_file;
    int m_busyTimeoutMs;
    CheckAtOpen m_check;
    QString m_connection;
    bool m_open = false;
    dev_t m_device = 0;  // the file the connection opened, so that only that
    ino_t m_inode = 0;   // one is ever moved aside
    bool m_reported[4] = {};
    const std::atomic<qint64>* m_deadline = nullptr;
    qint64 m_busySince = 0;  // when the current wait for a lock began
    Fault m_lastFault = Fault::Failed;
    QString m_movedAside;
};

} // namespace kwolte

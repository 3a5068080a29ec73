#include "HistorySchema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>

namespace kwolte {

namespace {

const QString VersionTable = QStringLiteral("kwolte_schema");

// What each version adds to the one before.
QStringList stepTo(int version)
{
    switch (version) {
    case 1:
        return {
            QStringLiteral("CREATE TABLE kwolte_schema (version INTEGER NOT NULL)"),
            QStringLiteral("INSERT INTO kwolte_schema (version) VALUES (0)"),
            QStringLiteral("CREATE TABLE exercise ("
                           " series_id TEXT NOT NULL,"
                           " exercise_no INTEGER NOT NULL,"
                           " child TEXT NOT NULL,"
                           " played_at TEXT NOT NULL,"
                           " kind TEXT NOT NULL,"
                           " cells INTEGER NOT NULL,"
                           " time_limit INTEGER NOT NULL,"
                           " symbol TEXT NOT NULL,"
                           " true_count INTEGER NOT NULL,"
                           " answer TEXT,"
                           " is_right INTEGER NOT NULL,"
                           " points INTEGER NOT NULL,"
                           " took_ms INTEGER NOT NULL,"
                           " PRIMARY KEY (series_id, exercise_no))"),
        };
    case 2:
        return {QStringLiteral("CREATE INDEX exercise_by_child ON exercise (child, played_at)")};
    case 3:
        // Earlier exercises were never meant for a class: they count as sent.
        return {
            QStringLiteral("ALTER TABLE exercise ADD COLUMN exercise_id TEXT"),
            QStringLiteral("ALTER TABLE exercise ADD COLUMN class TEXT"),
            QStringLiteral("ALTER TABLE exercise ADD COLUMN sent INTEGER NOT NULL DEFAULT 1"),
            QStringLiteral("CREATE INDEX exercise_unsent ON exercise (sent) WHERE sent = 0"),
        };
    default:
        return {};
    }
}

// A step that fails otherwise is tried again; the next attempt may find it
// done by another copy. One that failed because another copy held the file
// is not: the busy handler has waited its full time already.
constexpr int Attempts = 5;

bool busy(const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == 5 || code == 6 || code == 9;  // SQLITE_BUSY, SQLITE_LOCKED, SQLITE_INTERRUPT
}

bool runStep(QSqlDatabase& db, int version, QSqlError* error)
{
    QSqlQuery q(db);
    for (const QString& statement : stepTo(version)) {
        if (!q.exec(statement)) {
            *error = q.lastError();
            return false;
        }
    }
    q.prepare(QStringLiteral("UPDATE kwolte_schema SET version = ?"));
    q.addBindValue(version);
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    return true;
}

} // namespace

int HistorySchema::version(const QSqlDatabase& db)
{
    if (!db.tables().contains(VersionTable))
        return 0;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT version FROM kwolte_schema")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

bool HistorySchema::upgrade(QSqlDatabase& db, int target, QSqlError* error)
{
    QSqlError ignored;
    QSqlError& why = error ? *error : ignored;
    int failures = 0;
    while (failures < Attempts) {
        why = QSqlError();
        // Most opens find the file up to date: a read, no lock kept.
        if (version(db) >= target)
            return true;
        // IMMEDIATE takes the write lock before the version is read, waiting
        // up to the busy timeout while another copy writes; a deferred
        // transaction that read first could not wait, it failed at once.
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            const int from = version(db);
            const bool done = from >= target;
            if ((done || runStep(db, from + 1, &why)) && q.exec(QStringLiteral("COMMIT"))) {
                if (done)
                    return true;
                continue;  // the next step
            }
            if (why.type() == QSqlError::NoError)
                why = q.lastError();
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        } else {
            why = q.lastError();
        }
        if (busy(why))
            return false;
        QThread::msleep(20 * ++failures);
    }
    return false;
}

} // namespace kwolte

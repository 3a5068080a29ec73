/*
 * Reads unsent exercises from the history in batches and flags them afterwards. A caller takes a
 * batch from waiting, hands it over, then passes the ids to markSent; until that commits, waiting
 * returns the same rows again. Both calls open the history first and report failure through their
 * error argument.
 */
#include "ClassOutbox.h"

#include "HistoryDatabase.h"
#include "HistoryReader.h"

#include <QSqlQuery>

namespace kwolte {

bool ClassOutbox::waiting(int max, QList<ExerciseRecord>* exercises, QSqlError* error)
{
    // Emptied before anything can fail, so a caller never finds an earlier batch here.
    exercises->clear();
    if (!m_db.open()) {
        *error = QSqlError(QStringLiteral("geschiedenis niet te openen"), QString(), QSqlError::ConnectionError);
        return false;
    }
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    // rowid: the order they were stored in, which is the order they were judged.
    q.prepare(QStringLiteral("SELECT series_id, exercise_no, child, played_at, kind, cells, time_limit, symbol,"
                             " true_count, answer, is_right, points, took_ms, exercise_id, class"
                             " FROM exercise WHERE sent = 0 ORDER BY rowid LIMIT ?"));
    q.addBindValue(max);
    if (!q.exec()) {
        *error = q.lastError();
        m_db.recoverFrom(*error);
        return false;
    }
    while (q.next()) {
        ExerciseRecord e = HistoryReader::exerciseFrom(q);
        // Positions in the SELECT above: a column inserted before these two shifts both.
        e.id = q.value(13).toString();
        e.klass = q.value(14).toString();
        exercises->append(e);
    }
    return true;
}

bool ClassOutbox::markSent(const QStringList& ids, QSqlError* error)
{
    if (!m_db.open()) {
        *error = QSqlError(QStringLiteral("geschiedenis niet te openen"), QString(), QSqlError::ConnectionError);
        return false;
    }
    QSqlDatabase db = m_db.connection();
    if (!db.transaction()) {
        *error = db.lastError();
        return false;
    }
    QSqlQuery q(db);
    // An id already marked matches no row, which is not an error, so repeating a call is harmless.
    q.prepare(QStringLiteral("UPDATE exercise SET sent = 1 WHERE sent = 0 AND exercise_id = ?"));
    for (const QString& id : ids) {
        q.addBindValue(id);
        if (!q.exec()) {
            *error = q.lastError();
            // One failure undoes the marks of the whole batch.
            db.rollback();
            return false;
        }
    }
    if (db.commit())
        return true;
    *error = db.lastError();
    db.rollback();
    return false;
}

} // namespace kwolte

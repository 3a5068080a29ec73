#pragma once

// Histories that are not what the program makes, built from the fixture
// history so that each shows one fault:
//   - damagePage: the fixture's 235 exercises with one page of the table
//     garbled, as a disk may leave it (the file still opens);
//   - dropColumn: the fixture's exercises in a table one column short, at
//     the current version, as an older or foreign program might leave it.
#include "HistoryDatabase.h"
#include "HistoryFixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace BrokenHistory {

// Runs `work` on a plain connection of its own to the file.
template <class Work>
bool withConnection(const QString& file, Work work)
{
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("broken-history"));
        db.setDatabaseName(file);
        done = db.open() && work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("broken-history"));
    return done;
}

inline bool damagePage(const QString& file)
{
    if (!HistoryFixture::write(file, HistoryFixture::threeChildren()))
        return false;
    int pageSize = 0, root = 0;
    const bool found = withConnection(file, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // Everything into the file itself, so that the page garbled is the one read.
        if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) ||
            !q.exec(QStringLiteral("PRAGMA page_size")) || !q.next())
            return false;
        pageSize = q.value(0).toInt();
        if (!q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'exercise'")) || !q.next())
            return false;
        root = q.value(0).toInt();
        return true;
    });
    QFile f(file);
    if (!found || pageSize <= 0 || root < 2 || !f.open(QIODevice::ReadWrite) || !f.seek(qint64(root - 1) * pageSize))
        return false;
    return f.write(QByteArray(pageSize, '\xA5')) == pageSize;
}

inline bool dropColumn(const QString& file, const QString& column)
{
    if (!HistoryFixture::write(file, HistoryFixture::threeChildren()))
        return false;
    return withConnection(file, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        QStringList kept;
        if (!q.exec(QStringLiteral("PRAGMA table_info(exercise)")))
            return false;
        while (q.next())
            if (q.value(1).toString() != column)
                kept << q.value(1).toString();
        const QString columns = kept.join(QStringLiteral(", "));
        QStringList steps = {QStringLiteral("CREATE TABLE short AS SELECT %1 FROM exercise").arg(columns),
                             QStringLiteral("DROP TABLE exercise"),
                             QStringLiteral("ALTER TABLE short RENAME TO exercise")};
        if (kept.contains(QStringLiteral("child")) && kept.contains(QStringLiteral("played_at")))
            steps << QStringLiteral("CREATE INDEX exercise_by_child ON exercise (child, played_at)");
        for (const QString& sql : steps)
            if (!q.exec(sql))
                return false;
        return true;
    });
}

} // namespace BrokenHistory

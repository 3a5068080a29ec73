#include "HistoryReader.h"

#include "HistoryDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSqlError>

#include <algorithm>
#include <limits>

namespace kwolte {

namespace {

const QString Columns = QStringLiteral(
    "series_id, exercise_no, trim(child), played_at, kind, cells, time_limit, symbol, true_count, answer, is_right,"
    " points, took_ms");
// The same, in the order of the export's columns.
// The name without the spaces around it: older histories hold "Anna " beside
// "Anna", one child (trim() is the same on SQLite and PostgreSQL).
const QString CsvColumns = QStringLiteral(
    "trim(child), played_at, series_id, exercise_no, kind, cells, time_limit, symbol, true_count, answer, is_right,"
    " points, took_ms");
constexpr int FieldCount = 13;
// How many rows are read between two looks at whether to stop.
constexpr int StopEvery = 256;

Symbols symbolsFrom(const QVariant& kind)
{
    return kind.toString() == QLatin1String("letters") ? Symbols::Letters : Symbols::Digits;
}

QString describe(const QSqlError& error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("onbekende fout") : text;
}

} // namespace

QString HistoryReader::nameOf(const QString& spelling)
{
    // What SQL's trim() takes off: spaces.
    qsizetype from = 0, to = spelling.size();
    while (from < to && spelling.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && spelling.at(to - 1) == QLatin1Char(' '))
        --to;
    return spelling.mid(from, to - from);
}

QDateTime HistoryReader::timeFromText(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

HistoryProblem HistoryReader::failure(QSqlQuery& q)
{
    const QSqlError error = q.lastError();
    q = QSqlQuery();  // the connection may close for a new file
    HistoryProblem p;
    p.detail = describe(error);
    switch (HistoryDatabase::classify(error)) {
    case HistoryDatabase::Fault::Damaged:
        p.kind = HistoryProblem::Kind::Damaged;
        m_db.recoverFrom(error);
        p.movedTo = m_db.movedAside();
        break;
    case HistoryDatabase::Fault::Busy:
        p.kind = HistoryProblem::Kind::Busy;
        break;
    case HistoryDatabase::Fault::CannotOpen:
        p.kind = HistoryProblem::Kind::CannotOpen;
        break;
    case HistoryDatabase::Fault::Failed:
        p.kind = HistoryProblem::Kind::Failed;
        break;
    }
    return p;
}

HistoryProblem HistoryReader::ready()
{
    const QString before = m_db.movedAside();
    if (!m_db.open()) {
        HistoryProblem p;
        p.kind = m_db.lastFault() == HistoryDatabase::Fault::Busy ? HistoryProblem::Kind::Busy
                                                                   : HistoryProblem::Kind::CannotOpen;
        return p;
    }
    // Opening found the file damaged and started a new one.
    if (m_db.movedAside() != before)
        return {HistoryProblem::Kind::Damaged, QString(), m_db.movedAside()};
    // A statement that names every column fails to prepare when one is
    // missing, on SQLite and PostgreSQL alike; it reads no row.
    QSqlQuery q(m_db.connection());
    if (q.exec(QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM exercise WHERE 1 = 0")))
        return {};
    HistoryProblem p = failure(q);
    if (p.kind == HistoryProblem::Kind::Failed)
        p.kind = HistoryProblem::Kind::Unexpected;
    return p;
}

HistoryProblem HistoryReader::run(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    q = QSqlQuery(m_db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return failure(q);
    for (const QVariant& value : values)
        q.addBindValue(value);
    if (q.exec())
        return {};
    return failure(q);
}

ExerciseRecord HistoryReader::exerciseFrom(const QSqlQuery& q)
{
    ExerciseRecord e;
    e.series = q.value(0).toString();
    e.number = q.value(1).toInt();
    e.child = q.value(2).toString();
    e.playedAt = timeFromText(q.value(3).toString());
    e.symbols = symbolsFrom(q.value(4));
    e.cells = q.value(5).toInt();
    e.timeLimit = q.value(6).toInt();
    e.symbol = q.value(7).toString();
    e.trueCount = q.value(8).toInt();
    if (!q.isNull(9))
        e.answer = q.value(9).toString();
    e.right = q.value(10).toInt() != 0;
    e.points = q.value(11).toInt();
    e.tookMs = q.value(12).toInt();
    return e;
}

// q.next() is false at the end and on a failure alike; only the error tells.
static bool failedWhileReading(const QSqlQuery& q) { return q.lastError().type() != QSqlError::NoError; }

// Every spelling of a child's name, from one to the next larger one through
// the index (a step per name, not per exercise), as SQLite and PostgreSQL both
// take it: the table "names" for the statement that follows.
static const QString NameWalk = QStringLiteral(
    "WITH RECURSIVE names (name) AS ("
    " SELECT MIN(child) FROM exercise"
    " UNION ALL"
    " SELECT (SELECT MIN(child) FROM exercise WHERE child > names.name)"
    " FROM names WHERE names.name IS NOT NULL)");

HistoryProblem HistoryReader::allSpellings(QStringList& spellings)
{
    QSqlQuery q;
    if (HistoryProblem p = run(q, NameWalk + QStringLiteral(" SELECT name FROM names WHERE name IS NOT NULL"));
        !p.isNone())
        return p;
    while (q.next())
        spellings << q.value(0).toString();
    if (failedWhileReading(q))
        return failure(q);
    return {};
}

// "child IN (?, ...)" for every spelling of the name: found through the
// index, where trim(child) = ? would read every row.
HistoryProblem HistoryReader::whereChild(const QString& child, QString& condition, QVariantList& values)
{
    QStringList spellings;
    if (HistoryProblem p = allSpellings(spellings); !p.isNone())
        return p;
    QStringList marks;
    for (const QString& spelling : std::as_const(spellings)) {
        if (nameOf(spelling) == child) {
            marks << QStringLiteral("?");
            values << spelling;
        }
    }
    if (marks.isEmpty()) {  // no such child: a condition nothing meets
        marks << QStringLiteral("?");
        values << child;
    }
    condition = QStringLiteral("child IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    return {};
}

HistoryReader::Read<QList<HistoryReader::Child>> HistoryReader::children()
{
    QList<Child> found;
    if (HistoryProblem p = ready(); !p.isNone())
        return {found, p};
    // One statement, a step through the index per spelling: from one name to
    // the next larger one, and each one's last exercise at the end of its
    // part of the index. On 200,000 exercises this takes a millisecond where
    // GROUP BY child reads the whole index (60 ms).
    QSqlQuery q;
    if (HistoryProblem p = run(q, NameWalk + QStringLiteral(" SELECT name, (SELECT MAX(played_at) FROM exercise"
                                                            " WHERE child = names.name)"
                                                            " FROM names WHERE name IS NOT NULL"));
        !p.isNone())
        return {found, p};
    // "Anna " and "Anna" are one child: the spellings of a name meet under
    // the name without its spaces, which played last of them.
    QMap<QString, QDateTime> byName;
    while (q.next()) {
        const QDateTime played = timeFromText(q.value(1).toString());
        QDateTime& latest = byName[nameOf(q.value(0).toString())];
        if (latest.isNull() || played > latest)
            latest = played;
    }
    if (failedWhileReading(q))
        return {{}, failure(q)};
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        found.append({it.key(), it.value()});
    return found;
}

HistoryReader::Read<ChildSummary> HistoryReader::summary(const QString& child, const Stop& stop)
{
    ChildSummary s;
    if (HistoryProblem p = ready(); !p.isNone())
        return {s, p};
    QString ofChild;
    QVariantList spellings;
    if (HistoryProblem p = whereChild(child, ofChild, spellings); !p.isNone())
        return {s, p};
    QSqlQuery q;
    if (HistoryProblem p =
            run(q, QStringLiteral("SELECT series_id, played_at, kind, cells, points, true_count, is_right, answer,"
                                  " took_ms, time_limit FROM exercise WHERE ") + ofChild +
                       QStringLiteral(" ORDER BY played_at"),
                spellings);
        !p.isNone())
        return {s, p};
    ChildSummaryBuilder gathered;
    int rows = 0;
    while (q.next()) {
        if (stop && ++rows % StopEvery == 0 && stop())
            return gathered.finish();
        gathered.add(q.value(0).toString(), timeFromText(q.value(1).toString()), symbolsFrom(q.value(2)),
                     q.value(3).toInt(), q.value(9).toInt(), q.value(4).toLongLong(), q.value(5).toInt(),
                     q.value(6).toInt() != 0, !q.isNull(7), q.value(8).toInt());
    }
    if (failedWhileReading(q))
        return {ChildSummary(), failure(q)};
    s = gathered.finish();

    if (s.series.isEmpty())
        return s;
    if (HistoryProblem p = run(q, QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM exercise WHERE ") +
                                      ofChild + QStringLiteral(" AND series_id = ? ORDER BY exercise_no"),
                               spellings + QVariantList{s.series.last().series});
        !p.isNone())
        return {ChildSummary(), p};
    while (q.next())
        s.lastSeries.append(exerciseFrom(q));
    if (failedWhileReading(q))
        return {ChildSummary(), failure(q)};
    return s;
}

HistoryReader::Read<QList<ExerciseRecord>> HistoryReader::exercises(const QString& child)
{
    QList<ExerciseRecord> found;
    if (HistoryProblem p = ready(); !p.isNone())
        return {found, p};
    QString ofChild;
    QVariantList values;
    if (!child.isEmpty()) {
        if (HistoryProblem p = whereChild(child, ofChild, values); !p.isNone())
            return {found, p};
    }
    QSqlQuery q;
    const QString sql = QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM exercise") +
                        (child.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ofChild) +
                        QStringLiteral(" ORDER BY trim(child), played_at, series_id, exercise_no");
    if (HistoryProblem p = run(q, sql, values); !p.isNone())
        return {found, p};
    while (q.next())
        found.append(exerciseFrom(q));
    if (failedWhileReading(q))
        return {{}, failure(q)};
    return found;
}

HistoryProblem HistoryReader::eachRow(const QString& child, const EachRow& each, const QDateTime& since)
{
    if (HistoryProblem p = ready(); !p.isNone())
        return p;
    QStringList conditions;
    QVariantList values;
    if (!child.isEmpty()) {
        QString ofChild;
        if (HistoryProblem p = whereChild(child, ofChild, values); !p.isNone())
            return p;
        conditions << ofChild;
    }
    if (since.isValid()) {
        // The times are stored in one form, in UTC: their text sorts as they do.
        conditions << QStringLiteral("played_at >= ?");
        values << since.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz'Z'"));
    }
    const QString where =
        conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    QSqlQuery q;
    if (HistoryProblem p = run(q, QStringLiteral("SELECT COUNT(*) FROM exercise") + where, values); !p.isNone())
        return p;
    if (!q.next())
        return failure(q);
    const qint64 total = q.value(0).toLongLong();
    if (HistoryProblem p = run(q, QStringLiteral("SELECT ") + CsvColumns + QStringLiteral(" FROM exercise") + where +
                                      QStringLiteral(" ORDER BY trim(child), played_at, series_id, exercise_no"),
                               values);
        !p.isNone())
        return p;
    QVariantList fields;
    fields.reserve(FieldCount);
    qint64 done = 0;
    while (q.next()) {
        fields.clear();
        for (int i = 0; i < FieldCount; ++i)
            fields.append(q.value(i));
        // Rows written since the count make the total grow, never the file short.
        if (!each(fields, done, std::max(total, done + 1)))
            return {};
        ++done;
    }
    if (failedWhileReading(q))
        return failure(q);
    return {};
}

QList<HistoryReader::DamagedCopy> HistoryReader::damagedBeside(const QString& historyFile)
{
    const QFileInfo history(historyFile);
    const QString prefix = history.fileName() + QStringLiteral(".damaged-");
    QList<DamagedCopy> found;
    const QFileInfoList entries =
        history.absoluteDir().entryInfoList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")) || entry.isSymLink())
            continue;
        // Moving a file aside changes its inode's time, not its contents' time.
        found.append({entry.absoluteFilePath(), entry.metadataChangeTime()});
    }
    std::sort(found.begin(), found.end(),
              [](const DamagedCopy& a, const DamagedCopy& b) { return a.movedAt < b.movedAt; });
    return found;
}

} // namespace kwolte

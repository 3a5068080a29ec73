/*
 * Queries the class server's kwolte.exercise table for a teacher: an overview per child and per
 * count group, lists of exercises, and the removal of one child's rows. Each method that reaches
 * the server opens it first and binds its class name into every statement; a ClassProblem that
 * tests true is a failure, and an empty one means success. exercises() and allExercises() differ
 * only in the condition they give readExercises(). Names are trimmed in SQL and in the bound
 * values alike, so that "Anna" and "Anna " count as one child. summaryOf() works on a list already
 * read and asks the server nothing.
 */
#include "ClassReader.h"

#include "HistoryReader.h"

#include <QSqlQuery>

#include <algorithm>

namespace kwolte {

namespace {

// As the history's reader reads them: times as UTC ISO text, right as 0 or 1.
const QString Columns = QStringLiteral(
    "series_id, exercise_no, trim(child), to_char(played_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'),"
    " kind, cells, time_limit, symbol, true_count, answer, CASE WHEN is_right THEN 1 ELSE 0 END, points, took_ms");

// Takes the text that to_char() makes in the queries here; the SQL format and
// HistoryReader::timeFromText() have to stay in step.
QDateTime utc(const QVariant& v)
{
    return HistoryReader::timeFromText(v.toString());
}

} // namespace

QList<int> ClassOverview::hardGroups() const
{
    QList<int> hard;
    // The minimum is tested first, so a group with nothing asked never reaches percent(). Exactly
    // 70 percent is not hard; groups at 68 and 55 percent come out with 55 first.
    for (int g = 0; g < CountGroups; ++g)
        if (groups[g].asked >= HardMinimum && groups[g].percent() < HardBelow)
            hard << g;
    std::sort(hard.begin(), hard.end(), [this](int a, int b) { return groups[a].percent() < groups[b].percent(); });
    return hard;
}

// Three queries fill one result: the recent series, the last time played, and the rates per count
// group. The result is emptied first, so a failure never leaves an earlier class in it.
ClassProblem ClassReader::overview(ClassOverview* overview)
{
    *overview = {};
    if (ClassProblem p = m_server.open())
        return p;
    QSqlQuery q(m_server.connection());
    q.setForwardOnly(true);
    // The inner query makes one row per child and series and numbers each child's series from the
    // newest. With ten series and RecentSeries at 8, numbers 9 and 10, the oldest, drop out; the
    // outer order then puts the remaining eight oldest first.
    q.prepare(QStringLiteral(
        "SELECT child, to_char(started AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'), n, r FROM ("
        "  SELECT trim(child) AS child, series_id, min(played_at) AS started, count(*) AS n,"
        "         sum(CASE WHEN is_right THEN 1 ELSE 0 END) AS r,"
        "         row_number() OVER (PARTITION BY trim(child) ORDER BY min(played_at) DESC) AS k"
        "  FROM kwolte.exercise WHERE class = ? GROUP BY trim(child), series_id) s"
        " WHERE k <= ? ORDER BY child, started"));
    q.addBindValue(m_server.className());
    q.addBindValue(RecentSeries);
    if (!q.exec())
        return ClassServer::describe(q.lastError(), QString(), m_server.className());
    while (q.next()) {
        const QString name = q.value(0).toString();
        // Relies on ORDER BY child: a child's rows lie together, so a name unlike the last one
        // starts a new child. Without that order a child would appear several times.
        if (overview->children.isEmpty() || overview->children.last().name != name)
            overview->children.append({name, {}, {}});
        overview->children.last().recent.append({utc(q.value(1)), q.value(2).toInt(), q.value(3).toInt()});
    }
    // Asked separately because the rows above give only when a series began, while this is the
    // latest exercise.
    q.prepare(QStringLiteral(
        "SELECT trim(child), to_char(max(played_at) AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')"
        " FROM kwolte.exercise WHERE class = ? GROUP BY trim(child)"));
    q.addBindValue(m_server.className());
    if (!q.exec())
        return ClassServer::describe(q.lastError(), QString(), m_server.className());
    while (q.next()) {
        // A name that the first query did not return, such as a child who began in between,
        // matches nothing and is passed over.
        for (ClassOverview::Child& c : overview->children)
            if (c.name == q.value(0).toString())
                c.lastPlayed = utc(q.value(1));
    }
    // The bands are 0 to 3, 4 to 6, 7 to 9 and 10 or more, so a true count of 7 lands in group 2.
    // The numbers are indexes into groups, and a band without rows keeps its empty rate.
    q.prepare(QStringLiteral(
        "SELECT CASE WHEN true_count <= 3 THEN 0 WHEN true_count <= 6 THEN 1 WHEN true_count <= 9 THEN 2 ELSE 3 END,"
        " count(*), sum(CASE WHEN is_right THEN 1 ELSE 0 END) FROM kwolte.exercise WHERE class = ? GROUP BY 1"));
    q.addBindValue(m_server.className());
    if (!q.exec())
        return ClassServer::describe(q.lastError(), QString(), m_server.className());
    while (q.next()) {
        const int g = q.value(0).toInt();
        if (g >= 0 && g < CountGroups)
            overview->groups[g] = {q.value(1).toInt(), q.value(2).toInt()};
    }
    return {};
}

// The condition becomes part of the SQL, so it must be fixed text; whatever varies goes into
// values, with one ? for each, in the same order.
ClassProblem ClassReader::readExercises(const QString& condition, const QVariantList& values,
                                        QList<ExerciseRecord>* out)
{
    out->clear();
    if (ClassProblem p = m_server.open())
        return p;
    QSqlQuery q(m_server.connection());
    q.setForwardOnly(true);
    // exercise_no settles the order of exercises with the same time. Sorting by child first
    // matters for the whole class and changes nothing for a single child.
    q.prepare(QStringLiteral("SELECT ") + Columns + QStringLiteral(", id::text FROM kwolte.exercise WHERE class = ?") +
              condition + QStringLiteral(" ORDER BY trim(child), played_at, exercise_no"));
    // The class is bound first because its ? comes before those of the condition.
    q.addBindValue(m_server.className());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return ClassServer::describe(q.lastError(), QString(), m_server.className());
    while (q.next()) {
        ExerciseRecord e = HistoryReader::exerciseFrom(q);
        // Columns fills positions 0 to 12, series_id to took_ms, so the id added behind it is 13;
        // a column added there moves this index.
        e.id = q.value(13).toString();
        e.klass = m_server.className();
        out->append(e);
    }
    // next() returns false at the end of the rows and on an error alike; only lastError() tells a
    // complete list from one cut short.
    if (q.lastError().type() != QSqlError::NoError)
        return ClassServer::describe(q.lastError(), QString(), m_server.className());
    return {};
}

ClassProblem ClassReader::exercises(const QString& child, QList<ExerciseRecord>* exercises)
{
    return readExercises(QStringLiteral(" AND trim(child) = ?"), {child.trimmed()}, exercises);
}

ClassProblem ClassReader::allExercises(QList<ExerciseRecord>* exercises)
{
    return readExercises(QString(), {}, exercises);
}

// The count is set to 0 first, so it also holds after a failure. A child without exercises is no
// error: the result is success with 0 removed.
ClassProblem ClassReader::forget(const QString& child, int* removed)
{
    *removed = 0;
    if (ClassProblem p = m_server.open())
        return p;
    QSqlQuery q(m_server.connection());
    q.prepare(QStringLiteral("DELETE FROM kwolte.exercise WHERE class = ? AND trim(child) = ?"));
    q.addBindValue(m_server.className());
    q.addBindValue(child.trimmed());
    if (!q.exec())
        return ClassServer::describe(q.lastError(), QString(), m_server.className());
    *removed = q.numRowsAffected();
    return {};
}

ChildSummary ClassReader::summaryOf(const QList<ExerciseRecord>& exercises)
{
    ChildSummaryBuilder gathered;
    for (const ExerciseRecord& e : exercises)
        gathered.add(e);
    ChildSummary s = gathered.finish();
    // last() needs a non-empty list, and without exercises there is no last series. The builder's
    // last series picks the exercises by id, so the input must be in play order.
    if (!s.series.isEmpty())
        for (const ExerciseRecord& e : exercises)
            if (e.series == s.series.last().series)
                s.lastSeries.append(e);
    // Within the series the exercise number decides, whatever order the list came in.
    std::sort(s.lastSeries.begin(), s.lastSeries.end(),
              [](const ExerciseRecord& a, const ExerciseRecord& b) { return a.number < b.number; });
    return s;
}

} // namespace kwolte

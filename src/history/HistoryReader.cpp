#include "HistoryReader.h"

#include "HistoryDatabase.h"

#include <QHash>
#include <QSqlError>

namespace kwolte {

namespace {

const QString Columns = QStringLiteral(
    "series_id, exercise_no, child, played_at, kind, cells, time_limit, symbol, true_count, answer, is_right,"
    " points, took_ms");

Symbols symbolsFrom(const QVariant& kind)
{
    return kind.toString() == QLatin1String("letters") ? Symbols::Letters : Symbols::Digits;
}

} // namespace

QDateTime HistoryReader::timeFromText(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

bool HistoryReader::run(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    if (!m_db.open())
        return false;
    q = QSqlQuery(m_db.connection());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& value : values)
        q.addBindValue(value);
    if (q.exec())
        return true;
    const QSqlError error = q.lastError();
    q = QSqlQuery();  // the connection may close for a new file
    m_db.recoverFrom(error);
    return false;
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

QList<HistoryReader::Child> HistoryReader::children()
{
    QList<Child> found;
    QSqlQuery q;
    // From one name to the next larger one through the index, as SQLite and
    // PostgreSQL both take it.
    if (!run(q, QStringLiteral("WITH RECURSIVE names (name) AS ("
                               " SELECT MIN(child) FROM exercise"
                               " UNION ALL"
                               " SELECT (SELECT MIN(child) FROM exercise WHERE child > names.name) FROM names"
                               " WHERE names.name IS NOT NULL)"
                               " SELECT name FROM names WHERE name IS NOT NULL")))
        return found;
    while (q.next())
        found.append({q.value(0).toString(), QDateTime()});
    for (Child& child : found) {
        if (!run(q, QStringLiteral("SELECT MAX(played_at) FROM exercise WHERE child = ?"), {child.name}) || !q.next())
            return {};
        child.lastPlayed = timeFromText(q.value(0).toString());
    }
    return found;
}

ChildSummary HistoryReader::summary(const QString& child)
{
    ChildSummary s;
    QSqlQuery q;
    if (!run(q, QStringLiteral("SELECT series_id, played_at, kind, cells, points, true_count, is_right, answer, took_ms"
                               " FROM exercise WHERE child = ? ORDER BY played_at"),
             {child}))
        return s;
    QHash<QString, qsizetype> seriesAt;
    QList<int> answeredMs;
    while (q.next()) {
        const QString id = q.value(0).toString();
        const Symbols symbols = symbolsFrom(q.value(2));
        auto found = seriesAt.constFind(id);
        if (found == seriesAt.constEnd()) {
            found = seriesAt.insert(id, s.series.size());
            s.series.append({id, timeFromText(q.value(1).toString()), symbols, q.value(3).toInt(), 0, 0});
        }
        SeriesPoints& series = s.series[*found];
        series.points += q.value(4).toInt();
        ++series.exercises;
        // The kind may change within a series (the settings panel stays
        // usable); such a series counts as digits.
        if (symbols == Symbols::Digits)
            series.symbols = Symbols::Digits;
        RightRate& rate = s.rates[symbols == Symbols::Letters][ChildSummary::groupOf(q.value(5).toInt())];
        ++rate.asked;
        rate.right += q.value(6).toInt() != 0 ? 1 : 0;
        if (!q.isNull(7))
            answeredMs.append(q.value(8).toInt());
        ++s.exercises;
    }
    if (const auto ms = ChildSummary::median(answeredMs))
        s.medianSeconds = *ms / 1000;

    if (s.series.isEmpty())
        return s;
    if (!run(q, QStringLiteral("SELECT ") + Columns +
                    QStringLiteral(" FROM exercise WHERE child = ? AND series_id = ? ORDER BY exercise_no"),
             {child, s.series.last().series}))
        return s;
    while (q.next())
        s.lastSeries.append(exerciseFrom(q));
    return s;
}

QList<ExerciseRecord> HistoryReader::exercises(const QString& child)
{
    QList<ExerciseRecord> found;
    QSqlQuery q;
    const QString sql = QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM exercise") +
                        (child.isEmpty() ? QString() : QStringLiteral(" WHERE child = ?")) +
                        QStringLiteral(" ORDER BY child, played_at, series_id, exercise_no");
    if (!run(q, sql, child.isEmpty() ? QVariantList() : QVariantList{child}))
        return found;
    while (q.next())
        found.append(exerciseFrom(q));
    return found;
}

} // namespace kwolte

#include "HistoryReader.h"

#include "HistoryDatabase.h"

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
    m_db.recoverFrom(q.lastError());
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
    if (!run(q, QStringLiteral("SELECT child, COUNT(*), MAX(played_at) FROM exercise GROUP BY child ORDER BY child")))
        return found;
    while (q.next())
        found.append({q.value(0).toString(), q.value(1).toInt(), timeFromText(q.value(2).toString())});
    return found;
}

ChildSummary HistoryReader::summary(const QString& child)
{
    ChildSummary s;
    QSqlQuery q;
    // The grid size never changes within a series; the kind may (the settings
    // panel stays usable), and such a series counts as digits.
    if (!run(q, QStringLiteral("SELECT series_id, MIN(played_at), MIN(kind), MIN(cells), SUM(points), COUNT(*)"
                               " FROM exercise WHERE child = ? GROUP BY series_id ORDER BY MIN(played_at), series_id"),
             {child}))
        return s;
    while (q.next()) {
        s.series.append({q.value(0).toString(), timeFromText(q.value(1).toString()), symbolsFrom(q.value(2)),
                         q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt()});
        s.exercises += q.value(5).toInt();
    }

    if (!run(q, QStringLiteral("SELECT kind, true_count, COUNT(*), SUM(is_right) FROM exercise WHERE child = ?"
                               " GROUP BY kind, true_count"),
             {child}))
        return s;
    while (q.next()) {
        RightRate& r = s.rates[symbolsFrom(q.value(0)) == Symbols::Letters][ChildSummary::groupOf(q.value(1).toInt())];
        r.asked += q.value(2).toInt();
        r.right += q.value(3).toInt();
    }

    if (!run(q, QStringLiteral("SELECT took_ms FROM exercise WHERE child = ? AND answer IS NOT NULL"), {child}))
        return s;
    QList<int> times;
    while (q.next())
        times.append(q.value(0).toInt());
    if (const auto ms = ChildSummary::median(times))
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

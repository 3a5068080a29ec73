#pragma once

#include "ChildSummary.h"

#include <QList>
#include <QSqlQuery>
#include <QVariantList>

#include <functional>

namespace kwolte {

class HistoryDatabase;

// Why a read of the play history gave less than the whole answer.
struct HistoryProblem {
    enum class Kind {
        None,
        CannotOpen,  // the file cannot be opened or used
        Busy,        // another program held it past the busy timeout
        Damaged,     // found damaged: moved aside, a new one started
        Unexpected,  // its tables are not the ones this program makes (a column missing)
        Failed,      // a query failed for another reason
    };
    Kind kind = Kind::None;
    QString detail;   // the database's own words, for the log
    QString movedTo;  // Damaged: where the damaged file was kept

    bool isNone() const { return kind == Kind::None; }
};

// What the parents' window reads from the play history. A long history costs
// little: the children are found by walking the index by child (a step per
// child, not per exercise), and a summary reads one child's exercises once.
//
// Every answer says whether it is whole: a query that fails (before or while
// its rows are read) gives a problem, never an empty answer that looks like
// an empty history. A query that finds the file damaged has it moved aside
// (see HistoryDatabase) and says where it went.
class HistoryReader {
public:
    struct Child {
        QString name;
        QDateTime lastPlayed;
    };

    // The value read (empty or partial when there is a problem) and the
    // problem. It is the value itself, so that a caller that only counts
    // rows can use it as one.
    template <class T>
    struct Read : T {
        Read() = default;
        Read(T value, HistoryProblem p = {}) : T(std::move(value)), problem(std::move(p)) {}
        HistoryProblem problem;
        bool ok() const { return problem.isNone(); }
    };

    explicit HistoryReader(HistoryDatabase& db) : m_db(db) {}

    // Every child with an exercise, by name; the spellings of a name with
    // spaces around it ("Anna ", older histories) are the one child "Anna".
    // The reads below take that name and find every spelling.
    Read<QList<Child>> children();
    // Asked now and then while the rows are read; true stops the read (the
    // answer is then partial, without a problem).
    using Stop = std::function<bool()>;
    Read<ChildSummary> summary(const QString& child, const Stop& stop = {});
    // One child's exercises, or everyone's for an empty name: by name, then
    // in the order they were played.
    Read<QList<ExerciseRecord>> exercises(const QString& child = QString());

    // The same rows as exercises(), each as the database holds its values, in
    // the columns of HistoryCsv (the export keeps what a record could not
    // hold: a time that is no time, a number past an int). `each` gets the
    // values, how many rows came before and how many there are in all;
    // returning false stops the walk.
    using EachRow = std::function<bool(const QVariantList& fields, qint64 done, qint64 total)>;
    // Only the rows played at or after `since`, when it is valid.
    HistoryProblem eachRow(const QString& child, const EachRow& each, const QDateTime& since = QDateTime());

    // The damaged histories kept beside this file (kwolte.sqlite.damaged-...),
    // oldest first, with when each was moved aside.
    struct DamagedCopy {
        QString file;
        QDateTime movedAt;
    };
    static QList<DamagedCopy> damagedBeside(const QString& historyFile);

    static QDateTime timeFromText(const QString& text);
    // A child's name as the history groups it: without the spaces around it.
    static QString nameOf(const QString& spelling);

    // One exercise from a row whose first columns are series_id, exercise_no,
    // child, played_at, kind, cells, time_limit, symbol, true_count, answer,
    // is_right, points, took_ms (in that order).
    static ExerciseRecord exerciseFrom(const QSqlQuery& q);

private:
    // Opens the history and checks that its table has every column read here.
    HistoryProblem ready();
    // Every name as stored, spaces and all, by the index.
    HistoryProblem allSpellings(QStringList& spellings);
    // The condition and its values that pick a child's rows, whatever the
    // spaces around the name as stored.
    HistoryProblem whereChild(const QString& child, QString& condition, QVariantList& values);
    // Runs the query with these values for its "?"s.
    HistoryProblem run(QSqlQuery& q, const QString& sql, const QVariantList& values = {});
    // What a failed statement means; the file goes aside when it is damaged.
    HistoryProblem failure(QSqlQuery& q);

    HistoryDatabase& m_db;
};

} // namespace kwolte

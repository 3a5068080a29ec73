#pragma once

#include "ChildSummary.h"

#include <QList>
#include <QSqlQuery>

namespace kwolte {

class HistoryDatabase;

// What the parents' window reads from the play history. A long history costs
// little: the children are found by walking the index by child (a step per
// child, not per exercise), and a summary reads one child's exercises once.
// A query that finds the file damaged has it moved aside (see
// HistoryDatabase) and gives nothing.
class HistoryReader {
public:
    struct Child {
        QString name;
        QDateTime lastPlayed;
    };

    explicit HistoryReader(HistoryDatabase& db) : m_db(db) {}

    // Every child with an exercise, by name.
    QList<Child> children();
    ChildSummary summary(const QString& child);
    // One child's exercises, or everyone's for an empty name: by name, then
    // in the order they were played.
    QList<ExerciseRecord> exercises(const QString& child = QString());

    static QDateTime timeFromText(const QString& text);

private:
    // Runs the query with these values for its "?"s; false (and the file
    // looked at) when it failed.
    bool run(QSqlQuery& q, const QString& sql, const QVariantList& values = {});
    static ExerciseRecord exerciseFrom(const QSqlQuery& q);

    HistoryDatabase& m_db;
};

} // namespace kwolte

#pragma once

#include "ChildSummary.h"
#include "ClassServer.h"

#include <QDateTime>
#include <QList>

namespace kwolte {

// One of a child's recent series, as a dot in the teacher's overview.
struct SeriesDot {
    QDateTime startedAt;
    int exercises = 0;
    int right = 0;
};

// The whole class at a glance.
struct ClassOverview {
    struct Child {
        QString name;
        QList<SeriesDot> recent;  // oldest first
        QDateTime lastPlayed;
    };
    QList<Child> children;     // by name
    RightRate groups[CountGroups];  // the class's, every kind together

    // The count groups the class finds hard, hardest first: right less than
    // HardBelow percent of the time, over at least HardMinimum exercises.
    static constexpr double HardBelow = 70;
    static constexpr int HardMinimum = 10;
    QList<int> hardGroups() const;
};

// What a teacher reads from the class server (row-level security shows a
// teacher the classes given to them only; we ask for the one class set).
// Every read says what went wrong, never an empty answer that looks like an
// empty class.
class ClassReader {
public:
    static constexpr int RecentSeries = 8;

    explicit ClassReader(ClassServer& server) : m_server(server) {}

    ClassProblem overview(ClassOverview* overview);
    // One child's exercises from every computer of the class, in the order played.
    ClassProblem exercises(const QString& child, QList<ExerciseRecord>* exercises);
    // Everyone's, by name and then in the order played (for the export).
    ClassProblem allExercises(QList<ExerciseRecord>* exercises);
    // The right to be forgotten: every exercise of that child in this class.
    ClassProblem forget(const QString& child, int* removed);

    // A summary of exercises in play order, as the parents' window charts it.
    static ChildSummary summaryOf(const QList<ExerciseRecord>& exercises);

private:
    ClassProblem readExercises(const QString& condition, const QVariantList& values, QList<ExerciseRecord>* out);

    ClassServer& m_server;
};

} // namespace kwolte

#pragma once

#include "ExerciseRecord.h"

#include <QDateTime>
#include <QString>

// A judged exercise as the tests store them: answered right, what a test
// cares about given, the rest plain (a 4 counted three times, two points).
inline kwolte::ExerciseRecord rightExercise(const QString& child, const QString& series, int number,
                                            const QDateTime& playedAt)
{
    kwolte::ExerciseRecord e;
    e.child = child;
    e.playedAt = playedAt;
    e.series = series;
    e.number = number;
    e.symbol = QStringLiteral("4");
    e.trueCount = 3;
    e.answer = QStringLiteral("3");
    e.right = true;
    e.points = 2;
    return e;
}

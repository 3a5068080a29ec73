#pragma once

#include "ScoreTable.h"

// The two tables the kill test's helper saves in turn: different in every
// line and in length, so a torn file can never pass for either.
inline kwolte::ScoreTable killTestTable(int which)
{
    kwolte::ScoreTable t;
    for (int i = 1; i <= kwolte::ScoreTable::Slots; ++i) {
        const QString name =
            which == 0 ? QStringLiteral("Ann %1").arg(i) : QStringLiteral("Bo de %1e").arg(i);
        t.set(i, name, (which == 0 ? 100 : 500) - i, which + 1);
    }
    return t;
}

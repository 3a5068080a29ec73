#pragma once

#include <QSqlError>

class QSqlDatabase;

namespace kwolte {

// The tables of the play history, and how a database of any earlier version
// is brought to this one. Every statement is one that SQLite and PostgreSQL
// both take: plain types, times as UTC ISO 8601 text, no identity columns (an
// exercise is known by its series and its number in it).
//
// Versions:
//   1  the table of exercises and the version table
//   2  an index by child and time, for the parents' window
//   3  each exercise's id, the class it is sent to and whether it was sent,
//      with an index of those still to send
class HistorySchema {
public:
    static constexpr int Current = 3;

    // The version the database holds: 0 when it holds nothing of ours yet.
    static int version(const QSqlDatabase& db);

    // Brings the database up to `target`, one version at a time, each in a
    // transaction of its own; a database at or past it is left alone. Two
    // copies of the program doing this at once both end at `target`. On
    // failure the error says why; what was done before the failing step stays.
    static bool upgrade(QSqlDatabase& db, int target = Current, QSqlError* error = nullptr);
};

} // namespace kwolte

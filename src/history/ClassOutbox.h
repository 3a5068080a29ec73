#pragma once

#include "ExerciseRecord.h"

#include <QList>
#include <QSqlError>
#include <QStringList>

namespace kwolte {

class HistoryDatabase;

// The exercises this computer stored for its class and has not handed to the
// class server yet ("sent" 0 in the history), oldest first. An exercise is
// marked sent only after the server took it, so a crash in between sends it
// again, which the server ignores (it knows the exercise by its id).
class ClassOutbox {
public:
    explicit ClassOutbox(HistoryDatabase& db) : m_db(db) {}

    // At most `max` of them; false (and *error) when the history cannot be read.
    bool waiting(int max, QList<ExerciseRecord>* exercises, QSqlError* error);
    // In one transaction (found through the index of the unsent).
    bool markSent(const QStringList& ids, QSqlError* error);

private:
    HistoryDatabase& m_db;
};

} // namespace kwolte

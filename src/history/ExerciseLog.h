#pragma once

#include "ExerciseRecord.h"

namespace kwolte {

// Where the game hands every judged exercise. Storing must never hold up the
// game: an implementation returns at once and keeps its failures to itself.
class ExerciseLog {
public:
    virtual ~ExerciseLog() = default;
    virtual void record(const ExerciseRecord& exercise) = 0;
};

} // namespace kwolte

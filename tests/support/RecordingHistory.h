#pragma once

#include "ExerciseLog.h"

#include <QList>

// Keeps every exercise the game hands to its play history.
class RecordingHistory final : public kwolte::ExerciseLog {
public:
    void record(const kwolte::ExerciseRecord& exercise) override { exercises.append(exercise); }
    QList<kwolte::ExerciseRecord> exercises;
};

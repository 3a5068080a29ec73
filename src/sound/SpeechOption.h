#pragma once

#include <QString>
#include <QStringList>

namespace kwolte {

// Whether the game speaks: "--speech=off" on the command line or
// KWOLTE_SPEECH=off in the environment keeps it quiet (the sound effects and
// tunes are not affected). The command line wins over the environment; "on"
// turns speech back on. Only "on" and "off" count, written so: the command
// line refuses anything else, and another value in the environment is ignored.
//
// commandLineValue: the value given with --speech (empty when not given);
// environmentValue: the value of KWOLTE_SPEECH (empty when not set);
// otherwise: the answer when neither says on or off (the start settings).
bool speechWanted(const QString& commandLineValue, const QString& environmentValue, bool otherwise = true);

// Whether a value is one --speech takes: "on" or "off".
bool isSpeechValue(const QString& value);

// What to tell the parent about KWOLTE_SPEECH: empty when it is unset, "on"
// or "off", else a line saying the value is ignored.
QString speechEnvironmentComplaint(const QString& environmentValue);

// The value of the last "--speech=VALUE" among the program's arguments (the
// first argument, the program itself, is skipped); empty when there is none.
QString speechArgument(const QStringList& arguments);

// Both together, reading KWOLTE_SPEECH from the process's environment; a value
// there that counts for nothing is reported on standard error.
bool speechWanted(const QStringList& arguments, bool otherwise = true);

} // namespace kwolte

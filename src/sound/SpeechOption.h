#pragma once

#include <QString>
#include <QStringList>

namespace kwolte {

// Whether the game speaks: "--speech=off" on the command line or
// KWOLTE_SPEECH=off in the environment keeps it quiet (the sound effects and
// tunes are not affected). The command line wins over the environment; "on"
// turns speech back on; any other value is ignored. Letter case does not matter.
//
// commandLineValue: the value given with --speech (empty when not given);
// environmentValue: the value of KWOLTE_SPEECH (empty when not set).
bool speechWanted(const QString& commandLineValue, const QString& environmentValue);

// The value of the last "--speech=VALUE" or "--speech VALUE" among the program's
// arguments (the first argument, the program itself, is skipped); empty when
// there is none.
QString speechArgument(const QStringList& arguments);

// Both together, reading KWOLTE_SPEECH from the process's environment.
bool speechWanted(const QStringList& arguments);

} // namespace kwolte

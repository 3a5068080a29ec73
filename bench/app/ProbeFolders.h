#pragma once

#include "AppInfo.h"

#include <QString>

// The probes run the program's own start-up, but they do not lie in its
// folder (a copy of the game holds only the game): they take the data and the
// audio module of the built program, build/kwolte. KWOLTE_PROBE_DATA names
// another data folder (Beeld, Geluid, Data) to run with.
inline kwolte::AppPaths probePaths()
{
    const QString program = QStringLiteral(KWOLTE_APP_DIR);
    const QString data = qEnvironmentVariable("KWOLTE_PROBE_DATA", program);
    return {program, data};
}

inline QString probeModuleFolder()
{
    return QStringLiteral(KWOLTE_APP_DIR);
}

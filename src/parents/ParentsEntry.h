#pragma once

#include "AppInfo.h"

#include <QString>

namespace kwolte {

// What kwolte --parents hands the parents' window module.
struct ParentsSetup {
    AppPaths paths;        // where the top ten is found, as the game finds it
    QString historyFile;   // kwolte.sqlite beside the top ten
    QString settingsFile;  // kwolte.conf with the start settings
};

} // namespace kwolte

// The one symbol the module exports: shows the window and runs until it is
// closed; returns the exit status. Its name changes with ParentsSetup, so a
// module left over from an older build is not called through the wrong shape.
extern "C" int kwolte_run_parents_1(const kwolte::ParentsSetup& setup);
using KwolteRunParents = int (*)(const kwolte::ParentsSetup&);

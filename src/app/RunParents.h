#pragma once

namespace kwolte {

class KwolteApplication;
struct Options;

// kwolte --parents: the parents' window alone, zoomed like the game and with
// its icon, from the module beside the program. Returns the exit status (1
// with a line on standard error when the module cannot be loaded).
int runParents(KwolteApplication& app, const Options& options);

} // namespace kwolte

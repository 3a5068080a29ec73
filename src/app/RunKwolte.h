#pragma once

#include <QString>

class QIcon;

namespace kwolte {

class KwolteApplication;
struct AppPaths;
struct Options;

// The program's icon at every size the desktop may ask for; every window carries it.
QIcon programIcon();

// Puts the program together (audio, boxes, desktop, chance, windows), shows the
// intro and runs until the goodbye window ends it.
int runKwolte(KwolteApplication& app, const Options& options);
// The same with the data and the audio module of a program in another folder
// (the benchmarks' probes, which do not lie in the program's folder).
int runKwolte(KwolteApplication& app, const Options& options, const AppPaths& paths, const QString& moduleFolder);

} // namespace kwolte

#pragma once

class QIcon;

namespace kwolte {

class KwolteApplication;

// The program's icon at every size the desktop may ask for; every window carries it.
QIcon programIcon();

// Puts the program together (audio, boxes, desktop, chance, windows), shows the
// intro and runs until the goodbye window ends it.
int runKwolte(KwolteApplication& app);

} // namespace kwolte

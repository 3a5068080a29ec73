#pragma once

namespace kwolte {

class KwolteApplication;

// Puts the program together (audio, boxes, desktop, chance, windows), shows the
// intro and runs until the goodbye window ends it.
int runKwolte(KwolteApplication& app);

} // namespace kwolte

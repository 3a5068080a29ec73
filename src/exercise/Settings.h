#pragma once

#include "GridBuilder.h"

namespace kwolte {

// What the player chose in the four settings panels. The main window keeps it
// in step with its option buttons, so whoever holds a reference reads the
// choice of this moment.
struct Settings {
    Symbols symbols = Symbols::Digits;  // opt1 "cijfers" / opt2 "letters"
    bool cells50 = false;               // opt3 "25" / opt4 "50"
    bool timed = true;                  // opt5 "ja" / opt6 "neen"
    bool sounds = true;                 // chkGeluid "aan / uit"
};

} // namespace kwolte

#pragma once

#include "MidiFile.h"

#include <string>
#include <vector>

namespace soundgen {

struct Tune {
    std::string file;
    std::string title;
    MidiFile midi;
};

// The eight background tunes, under the file names the game looks for.
std::vector<Tune> allTunes();

} // namespace soundgen

#pragma once

#include "WavFile.h"

namespace soundgen {

// goed.wav: a quick rising chime, C E G C, bell-like and bright.
WavFile goedChime();
// fout.wav: a soft, round "oh-oh" that droops a little; nothing harsh.
WavFile foutOops();

} // namespace soundgen

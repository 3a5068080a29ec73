#pragma once

#include "AppInfo.h"
#include "MediaPlayer.h"

#include <QString>

namespace kwolte {

// The routines that drive the background music. The tunes lie in "Geluid" in
// the data folder, beside the sound effects.
namespace muziek {

constexpr int FirstTune = 1;
constexpr int LastTune = 8;
constexpr int StartTune = 8;    // played at start; no option button chooses it
constexpr int ChosenPlayCount = 20;

// File name of tune 1..8 ("cooleys.mid" for 8); empty for any other number.
QString tuneFile(int number);
// "<dataPath>/Geluid/<file>"; empty for a number outside 1..8.
QString tunePath(const AppPaths& paths, int number);

// Loads the start tune and plays it (the play count stays as it is).
void startMuziek(MediaPlayer& player, const AppPaths& paths);
// Stops the music when it plays, starts it when it is stopped; in any other
// state of the player it does nothing.
void wisselMuziek(MediaPlayer& player);
// Stops, then plays the tune whose number the text holds, twenty times over.
// Text that is not a tune number keeps the file the player had.
void kiesMuziek(MediaPlayer& player, const AppPaths& paths, const QString& chosenTune);

} // namespace muziek
} // namespace kwolte

#pragma once

#include "PadChoice.h"
#include "Settings.h"

#include <QString>

namespace kwolte {

// What the game starts with, as a parent chose it in the parents' window
// ("Bij het starten"): the four settings panels, the music, the voice and
// the number pad.
// Kept in kwolte.conf in the user's configuration folder (by default
// ~/.config/kwolte/kwolte.conf). The game reads it once at start-up; the child
// can still change everything in the game for that session. A setting that is
// missing or cannot be read is the design's default, so a game nobody
// configured starts exactly as it always has.
struct StartSettings {
    Settings game;      // time limit, grid size, digits or letters, sounds
    bool music = true;  // the start tune plays
    bool voice = true;  // the questions are spoken
    PadChoice pad = PadChoice::Auto;  // the number pad on the screen

    bool operator==(const StartSettings& o) const
    {
        return game.symbols == o.game.symbols && game.cells50 == o.game.cells50 && game.timed == o.game.timed &&
               game.sounds == o.game.sounds && music == o.music && voice == o.voice &&
               pad == o.pad;
    }

    // $XDG_CONFIG_HOME/kwolte/kwolte.conf, by default ~/.config/kwolte/kwolte.conf.
    static QString defaultFile();
    static StartSettings read(const QString& file);
    // False when the file could not be written.
    bool write(const QString& file) const;
};

} // namespace kwolte

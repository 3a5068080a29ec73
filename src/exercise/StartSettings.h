#pragma once

#include "PadChoice.h"
#include "Settings.h"

#include <QString>

namespace kwolte {

// What the game starts with, as a parent chose it in the parents' window
// ("Bij het starten"): the four settings panels, the music, the voice and
// the number pad.
// Kept in kwolte.conf in the user's configuration folder (by default
// ~/.config/kwolte/kwolte.conf), a few lines of INI text. The game reads it
// once at start-up; the child can still change everything in the game for
// that session. A setting that is missing or cannot be read is the design's
// default, so a game nobody configured starts exactly as it always has.
//
// The file is read before the name question, so it costs next to nothing
// whatever lies there: a file that is not what the parents' window writes
// (larger than MaxFileBytes, not a regular file, a link, or a value of another
// type than plain words: QSettings' "@Variant(...)", "@ByteArray(...)", a
// list) is ignored as a whole, with one line on standard error, and never
// decoded.
struct StartSettings {
    Settings game;      // time limit, grid size, digits or letters, sounds
    bool music = true;  // the start tune plays
    bool voice = true;  // the questions are spoken
    PadChoice pad = PadChoice::Auto;  // the number pad on the screen
    // A school's class server: the libpq service that reaches it (in
    // pg_service.conf; its password, if any, in ~/.pgpass, never here) and the
    // class this computer plays for. Both empty: no class, the history stays
    // on this computer.
    QString classService;
    QString className;

    bool inAClass() const { return !classService.isEmpty() && !className.isEmpty(); }

    bool operator==(const StartSettings& o) const
    {
        return game.symbols == o.game.symbols && game.cells50 == o.game.cells50 && game.timed == o.game.timed &&
               game.sounds == o.game.sounds && music == o.music && voice == o.voice &&
               pad == o.pad && classService == o.classService && className == o.className;
    }

    // A service name goes into libpq's connection string: letters, digits,
    // '_', '-' and '.', at most 63 of them. A class name is a value the server
    // is given bound: 1 to 64 characters, no quote and no control character.
    static bool validClassService(const QString& service);
    static bool validClassName(const QString& name);

    // The parents' window writes under 200 bytes.
    static constexpr qint64 MaxFileBytes = 64 * 1024;

    // $XDG_CONFIG_HOME/kwolte/kwolte.conf, by default ~/.config/kwolte/kwolte.conf.
    static QString defaultFile();
    static StartSettings read(const QString& file);
    // Replaces the file as a whole (what stood there is never read, nor
    // followed when it is a link); false when it could not be written.
    bool write(const QString& file) const;
};

} // namespace kwolte

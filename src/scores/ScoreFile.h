#pragma once

#include <QByteArray>
#include <QString>

namespace kwolte {

class ScoreTable;

// The top-ten file scores1.dat: ten lines `"name",score,level` each ending in
// CR LF, in Windows-1252 so files written on Windows read back alike.
class ScoreFile {
public:
    // More than ten records never takes this much; a bigger file is read only
    // this far.
    static constexpr qint64 MaxBytes = 1 << 20;

    // Reads records into slots 1, 2, ... Slots the bytes do not fill keep what
    // they held, and so does the slot of a record whose score or level is not a
    // number. Records beyond the tenth, blank lines and a record cut short by the
    // end are ignored.
    static void parse(const QByteArray& bytes, ScoreTable& table);

    // Slots 1 to 10 in the file's form. A double quote in a name becomes an
    // apostrophe and a line break a space, so the file always reads back as ten
    // records; a character Windows-1252 lacks becomes "?".
    static QByteArray format(const ScoreTable& table);

    // False when the file cannot be opened; the table is then unchanged.
    static bool read(const QString& path, ScoreTable& table);

    // Creates the folder when needed and replaces the file atomically: the new
    // bytes go to a temporary file beside it that is renamed over the old one
    // only once complete, so a failed save leaves the old top ten whole.
    static bool write(const QString& path, const ScoreTable& table);
};

} // namespace kwolte

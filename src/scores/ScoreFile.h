#pragma once

#include <QByteArray>
#include <QString>

namespace kwolte {

class ScoreTable;

// The top-ten file scores1.dat: ten lines `"name",score,level` each ending in
// CR LF, written in Windows-1252 so files written on Windows read back alike.
// A file in UTF-8 (with a byte-order mark, or valid UTF-8 holding more than
// ASCII) is read as UTF-8, as an editor may have saved it.
class ScoreFile {
  public:
    // More than ten records never takes this much; a bigger file is read only
    // this far.
    static constexpr qint64 MaxBytes = 1 << 20;

    // Reads records into slots 1, 2, ... in file order; slots the bytes do not
    // fill keep what they held. A damaged record (a score or level that is not a
    // finite number, also one that overflows, or a name running over a line end)
    // is skipped without taking a slot, and reading goes on at the next line.
    // Records beyond the tenth good one, blank lines and a record cut short by
    // the end are ignored.
    static void parse(const QByteArray& bytes, ScoreTable& table);

    // Slots 1 to 10 in the file's form. A double quote in a name becomes an
    // apostrophe and a line break a space, so the file always reads back as ten
    // records; a character Windows-1252 lacks becomes "?".
    static QByteArray format(const ScoreTable& table);

    // False when the file cannot be opened or is not a regular file (a FIFO, a
    // folder); the table is then unchanged.
    static bool read(const QString& path, ScoreTable& table);

    // Creates the folder when needed and replaces the file atomically (see
    // AtomicSave), so a failed or killed save leaves the old top ten whole.
    static bool write(const QString& path, const ScoreTable& table);
};

} // namespace kwolte

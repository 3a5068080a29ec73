#pragma once

#include <QByteArray>
#include <QString>

namespace kwolte {

class ScoreTable;

// The top-ten file scores1.dat: ten lines `"name",score,level` each ending in
// CR LF, written in Windows-1252 so files written on Windows read back alike.
// A file in UTF-8 with a byte-order mark is read as UTF-8, as an editor may
// have saved it, and is written back the same way: a rewrite keeps the names
// it already held exactly as they were.
class ScoreFile {
  public:
    enum class Encoding { Windows1252, Utf8WithBom };
    enum class Status {
        Read,
        Missing,   // nothing there (also a link to nowhere): a save may make it
        Unreadable // something there that cannot be read: a save must not replace it
    };

    // More than ten records never takes this much; a bigger file is read only
    // this far.
    static constexpr qint64 MaxBytes = 1 << 20;

    // Reads records into slots 1, 2, ... in file order; slots the bytes do not
    // fill keep what they held. A damaged record (a score or level that is not a
    // finite number, also one that overflows, or a name running over a line end)
    // is skipped without taking a slot, and reading goes on at the next line.
    // Records beyond the tenth good one, blank lines and a record cut short by
    // the end are ignored.
    // Returns the encoding the bytes came in.
    static Encoding parse(const QByteArray& bytes, ScoreTable& table);

    // Slots 1 to 10 in the file's form. A double quote in a name becomes an
    // apostrophe and a line break a space, so the file always reads back as ten
    // records; in Windows-1252 a character the code page lacks becomes "?".
    static QByteArray format(const ScoreTable& table, Encoding encoding = Encoding::Windows1252);

    // Reads the file into the table; the table is unchanged unless Read. A FIFO,
    // a device or a folder in its place is Unreadable, as is a file that cannot
    // be opened or read to its end; why then says what stood in the way.
    static Status load(const QString& path, ScoreTable& table, Encoding* encoding = nullptr,
                       QString* why = nullptr);
    // load() == Read.
    static bool read(const QString& path, ScoreTable& table);

    // Creates the folder when needed and replaces the file atomically (see
    // AtomicSave), so a failed or killed save leaves the old top ten whole.
    static bool write(const QString& path, const ScoreTable& table, Encoding encoding = Encoding::Windows1252);
};

} // namespace kwolte

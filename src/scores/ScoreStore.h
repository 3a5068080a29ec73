#pragma once

#include "AppInfo.h"
#include "ScoreFile.h"

#include <QString>

namespace kwolte {

class ScoreTable;

// Where the top ten lives. Normally Data/scores1.dat beside the program. When
// the program's folder cannot be written (a system-wide install), the file lives
// in the user's data folder instead, same name and form, and is read from there
// too. The rule is applied at every load and save:
//   - the program's file is used when it can be written: it is a writable file
//     in a writable Data folder, or it is missing and Data (or, without Data,
//     the program's folder) is writable so the save can create it;
//   - otherwise the user's file is used; while that one does not exist yet, a
//     load reads the program's file, so the first top ten carries on from what
//     the program's folder holds.
// Nothing is ever reported to the player: a top ten that cannot be read is an
// unchanged table, one that cannot be saved keeps the old file. A file that is
// there but cannot be read (no permission, an I/O error, a folder or a FIFO in
// its place) is never replaced: see Loaded::keep.
//
// The user's folder is "kwolte" in the user's data folder ($XDG_DATA_HOME, by
// default ~/.local/share/kwolte); without a home there is none (see
// userLocation), and a save that needs it fails. Earlier versions used
// kwolte/kwolte there; a file found at that old place is moved to the new one
// the first time the user's file is needed, unless the new place already
// holds a file.
class ScoreStore {
  public:
    // An empty userFolder means the user's data folder above.
    explicit ScoreStore(const AppPaths& paths, const QString& userFolder = QString());

    QString appFile() const { return m_appFile; }
    QString userFile() const;
    // The file that load and save use now.
    QString activeFile() const;
    // The lock file beside it, which a change of the file holds from its load
    // to its save (see FileLock); empty when there is no file to use.
    QString lockFile() const;

    struct Loaded {
        ScoreFile::Status status = ScoreFile::Status::Missing;
        ScoreFile::Encoding encoding = ScoreFile::Encoding::Windows1252;
        QString file;  // the file read, or tried
        QString why;   // when Unreadable
        // The file a save would replace is there but could not be read: saving
        // would destroy a top ten nobody has seen.
        bool keep = false;
    };
    // Reads the file into the table (unchanged unless it was read).
    Loaded read(ScoreTable& table) const;
    // read(), true when there was a file to read.
    bool load(ScoreTable& table) const;
    // Replaces the file with slots 1 to 10 in the given encoding (that of the
    // file read, so its names stay as they were); false when the old file stayed.
    bool save(const ScoreTable& table, ScoreFile::Encoding encoding = ScoreFile::Encoding::Windows1252) const;

    // The file earlier versions kept in the user's data folder; empty when a
    // folder of its own was given.
    QString oldUserFile() const;

  private:
    bool appFileWritable() const;
    // userFile(), after moving a file from the old place there.
    QString userFileMoved() const;

    QString m_appPath;
    QString m_appFile;
    QString m_userFolder;
    bool m_portable = true;  // the data lies beside the program
};

} // namespace kwolte

#pragma once

#include <QByteArray>
#include <QString>

namespace kwolte {

// Replaces one file whole or not at all. The new bytes go to a temporary file
// in the same folder that is synced and then renamed over the old file, so a
// full disk, a crash or a kill leaves either the old file or the new one.
//
// The temporary file stays unnamed while it is written (O_TMPFILE), and gets
// the name "<fileName>.XXXXXX" (six letters or digits) only just before the
// rename; a kill in between leaves that file behind. Each save first removes
// such leftovers of its own pattern. A save holds a lock on its temporary file
// until it is done, and a leftover whose lock someone holds belongs to a save
// still running (another copy of the program) and is left alone.
//
// A symbolic link in the file's place is replaced, never written through; the
// permissions of the old file are kept, unless a mode is given.
class AtomicSave {
  public:
    static constexpr int SuffixLength = 6;

    // mode: the new file's permissions (e.g. 0600); -1 keeps the old file's.
    AtomicSave(const QString& folder, const QString& fileName, int mode = -1);

    // False when the old file (or none) is still in place.
    bool save(const QByteArray& bytes);

    // True for a name a save of fileName gives its temporary file.
    static bool isLeftover(const QString& entry, const QString& fileName);

  private:
    void removeLeftovers(int folderFd) const;

    QByteArray m_folder;
    QString m_fileName;
    int m_mode = -1;
};

} // namespace kwolte

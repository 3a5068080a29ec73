#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <memory>

class QTemporaryDir;

namespace kwolte {

// Where frame files may be written.
struct FrameFilePlaces {
    QString workFolder;     // empty: the process's working folder at the time of writing
    QString programFolder;  // the program's own folder: the only working folder that takes the frame file
    QString privateBase;    // empty: $XDG_RUNTIME_DIR when it is ours, else the temporary folder

    // Folders where installed programs keep their data; never written in.
    static QStringList systemFolders();
};

// The short-lived file one cut frame passes through on its way to the picture
// loader: "tmp.gif" in the working folder when that is the program's own
// folder (an unpacked copy started where it lies), as the design keeps it.
// Any other working folder is someone's (the menu starts the game in the
// home), so the frame goes to "tmp.gif" in a fresh folder of its own (mode
// 0700) under the runtime or temporary folder instead.
//
// Only a file this object makes is ever used: the name is created new, never
// opened as found, so whatever stood there (a parent's own tmp.gif, a file
// left by an interrupted run, a link, a FIFO, a folder) is left exactly as it
// was and the frame goes to the private folder.
//
// The file lives exactly as long as the object: the destructor removes it and
// the private folder. Nothing is left between two frames.
//
//     FrameFile file(header + piece, places);
//     if (!file.isWritten()) ...        // not even a private folder would take it
//     decode(file.readBack());
class FrameFile {
public:
    explicit FrameFile(const QByteArray& bytes, const FrameFilePlaces& places = {});
    ~FrameFile();
    FrameFile(const FrameFile&) = delete;
    FrameFile& operator=(const FrameFile&) = delete;

    bool isWritten() const { return m_fd >= 0; }
    // The file's content, read back through the handle that wrote it, so that
    // nobody can swap it in between; empty when it cannot be read.
    QByteArray readBack() const;

    QString path() const { return m_path; }
    bool isPrivate() const { return m_private != nullptr; }

    static const QString Name;  // "tmp.gif"

private:
    bool make(const QString& path);
    void release();

    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_private;
};

} // namespace kwolte

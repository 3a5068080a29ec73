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
    QString workFolder;           // empty: the process's working folder at the time of writing
    QStringList readOnlyFolders;  // the program's own data: never written in, nor below
    QString privateBase;          // empty: $XDG_RUNTIME_DIR when it is ours, else the temporary folder

    // Folders where installed programs keep their data; always counted as read-only.
    static QStringList systemFolders();
};

// The short-lived file one cut frame passes through on its way to the picture
// loader: "tmp.gif" in the working folder. That folder may be shared with other
// people and with other copies of the program, so whatever stands at that name
// is distrusted. It is used only when it is (or can be made) a regular file of
// our own with a single name, reached without following a link and without
// blocking, and only while this copy holds an exclusive lock on it. Otherwise
// the frame goes to "tmp.gif" in a fresh folder of its own (mode 0700) under
// the runtime or temporary folder, and what stood at the name is left alone.
//
// The file lives exactly as long as the object: the destructor removes it when
// this copy made it (a file left by an interrupted run is only emptied), and
// removes the private folder. Nothing is left between two frames.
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
    bool take(const QString& path, bool mayExist);
    void release();

    int m_fd = -1;
    bool m_made = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    QString m_path;
    std::unique_ptr<QTemporaryDir> m_private;
};

} // namespace kwolte

#include "FrameFile.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwolte {

const QString FrameFile::Name = QStringLiteral("tmp.gif");

namespace {

bool isUnder(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// The working folder takes the frame file only when it exists and lies outside
// the program's data and the system's folders, however it is spelled (links,
// "..", a trailing separator).
bool mayWriteIn(const QString& folder, const QStringList& readOnlyFolders)
{
    const QString here = QFileInfo(folder).canonicalFilePath();
    if (here.isEmpty())
        return false;
    for (const QString& readOnly : readOnlyFolders + FrameFilePlaces::systemFolders()) {
        const QString canonical = QFileInfo(readOnly).canonicalFilePath();
        if (isUnder(here, canonical.isEmpty() ? QDir::cleanPath(readOnly) : canonical))
            return false;
    }
    return true;
}

QString privateBase(const FrameFilePlaces& places)
{
    if (!places.privateBase.isEmpty())
        return places.privateBase;
    // The runtime folder is the user's own and is emptied at log-out; anyone
    // may point the variable elsewhere, so it is taken only when it is ours.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (!runtime.isEmpty() && ::lstat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::geteuid())
        return QFile::decodeName(runtime);
    return QDir::tempPath();
}

} // namespace

QStringList FrameFilePlaces::systemFolders()
{
    return {QStringLiteral("/usr"), QStringLiteral("/opt"), QStringLiteral("/etc")};
}

FrameFile::FrameFile(const QByteArray& bytes, const FrameFilePlaces& places)
{
    const QString work = places.workFolder.isEmpty() ? QDir::currentPath() : places.workFolder;
    if (mayWriteIn(work, places.readOnlyFolders) && take(QDir(work).filePath(Name), true)) {
        if (writeWhole(m_fd, bytes))
            return;
        release();
    }

    m_private = std::make_unique<QTemporaryDir>(privateBase(places) + QStringLiteral("/kwolte-XXXXXX"));
    if (m_private->isValid() && take(m_private->filePath(Name), false) && writeWhole(m_fd, bytes))
        return;
    release();
    m_private.reset();
    m_path.clear();
}

FrameFile::~FrameFile()
{
    release();
}

bool FrameFile::take(const QString& path, bool mayExist)
{
    const QByteArray name = QFile::encodeName(path);
    // Neither call follows a link or waits for a reader.
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    const bool made = fd >= 0;
    if (!made && errno == EEXIST && mayExist) {
        // Only a regular file is opened at all: a FIFO or a device is not even touched.
        struct stat before;
        if (::lstat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode))
            return false;
        fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0)
        return false;

    // What was opened decides, not what the name showed a moment before. A
    // second name (a hard link) could lead to someone's other file, and a
    // file held by another copy of the program is that copy's.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid()
        || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_made = made;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_path = path;
    // A longer file left by an interrupted run must not trail behind the frame.
    if (::ftruncate(m_fd, 0) != 0) {
        release();
        return false;
    }
    return true;
}

QByteArray FrameFile::readBack() const
{
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || st.st_size < 0)
        return {};
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(m_fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        done += n;
    }
    return bytes;
}

void FrameFile::release()
{
    if (m_fd < 0)
        return;
    if (m_made) {
        // Removed only while the name still leads to the file this copy made,
        // and before the lock goes, so no other copy is using it meanwhile.
        const QByteArray name = QFile::encodeName(m_path);
        struct stat st;
        if (::lstat(name.constData(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode)
            ::unlink(name.constData());
    } else {
        // Left by an interrupted run: not ours to remove, but no frame stays in it.
        [[maybe_unused]] const int ignored = ::ftruncate(m_fd, 0);
    }
    ::close(m_fd);
    m_fd = -1;
}

} // namespace kwolte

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

// The working folder takes the frame file only when it is the program's own
// folder, however either is spelled (links, "..", a trailing separator), and
// that folder is not one of the system's.
bool mayWriteIn(const QString& folder, const QString& programFolder)
{
    if (programFolder.isEmpty())
        return false;
    struct stat here;
    struct stat program;
    if (::stat(QFile::encodeName(folder).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(programFolder).constData(), &program) != 0 || !S_ISDIR(here.st_mode) ||
        here.st_dev != program.st_dev || here.st_ino != program.st_ino)
        return false;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    for (const QString& system : FrameFilePlaces::systemFolders()) {
        if (isUnder(canonical, system))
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
    if (mayWriteIn(work, places.programFolder) && make(QDir(work).filePath(Name))) {
        if (writeWhole(m_fd, bytes))
            return;
        release();
    }

    m_private = std::make_unique<QTemporaryDir>(privateBase(places) + QStringLiteral("/kwolte-XXXXXX"));
    if (m_private->isValid() && make(m_private->filePath(Name)) && writeWhole(m_fd, bytes))
        return;
    release();
    m_private.reset();
    m_path.clear();
}

FrameFile::~FrameFile()
{
    release();
}

bool FrameFile::make(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // A new file or nothing: whatever stands at the name is not ours, so it is
    // neither opened nor emptied. The call follows no link and waits for no one.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_path = path;
    // The lock tells an older copy of the program, which took a tmp.gif it
    // found when nobody held it, that this one is in use.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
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
    // Removed only while the name still leads to the file this object made,
    // and before the lock goes.
    const QByteArray name = QFile::encodeName(m_path);
    struct stat st;
    if (::lstat(name.constData(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode)
        ::unlink(name.constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace kwolte

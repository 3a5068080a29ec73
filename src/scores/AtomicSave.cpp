#include "AtomicSave.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwolte {

namespace {

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

QByteArray randomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray s;
    for (int i = 0; i < AtomicSave::SuffixLength; ++i)
        s += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return s;
}

// An unnamed file in the folder, locked. -1 when the file system or the kernel
// cannot make one, or /proc is missing so it could not be named later.
int openUnnamed(int folderFd)
{
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    const int fd = ::openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
#else
    Q_UNUSED(folderFd);
    return -1;
#endif
}

// Gives the unnamed file a free temporary name.
bool nameUnnamed(int fd, int folderFd, const QByteArray& base, QByteArray& tempName)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = base + '.' + randomSuffix();
        if (::linkat(AT_FDCWD, self.constData(), folderFd, tempName.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Where there is no unnamed file: a named one, created and then locked. A
// cleaner of another save may remove it between the two; then try again.
int openNamed(int folderFd, const QByteArray& base, QByteArray& tempName)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = base + '.' + randomSuffix();
        const int fd = ::openat(folderFd, tempName.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        struct stat st {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    return -1;
}

} // namespace

AtomicSave::AtomicSave(const QString& folder, const QString& fileName, int mode)
    : m_folder(QFile::encodeName(folder)), m_fileName(fileName), m_mode(mode)
{
}

bool AtomicSave::isLeftover(const QString& entry, const QString& fileName)
{
    if (entry.size() != fileName.size() + 1 + SuffixLength || !entry.startsWith(fileName + u'.'))
        return false;
    const QStringView suffix = QStringView(entry).right(SuffixLength);
    return std::all_of(suffix.begin(), suffix.end(), isAsciiLetterOrDigit);
}

void AtomicSave::removeLeftovers(int folderFd) const
{
    const int listFd = ::dup(folderFd);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    const auto closeDir = qScopeGuard([dir] { ::closedir(dir); });
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!isLeftover(QFile::decodeName(name), m_fileName))
            continue;
        const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue; // a symbolic link or something else we did not make
        const auto closeFd = qScopeGuard([fd] { ::close(fd); });
        struct stat opened {
        }, listed{};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            continue; // a save that is still running
        // Still the same file under that name, not one made since.
        if (::fstatat(folderFd, name.constData(), &listed, AT_SYMLINK_NOFOLLOW) == 0 &&
            listed.st_dev == opened.st_dev && listed.st_ino == opened.st_ino)
            ::unlinkat(folderFd, name.constData(), 0);
    }
}

bool AtomicSave::save(const QByteArray& bytes)
{
    const int folderFd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    const auto closeFolder = qScopeGuard([folderFd] { ::close(folderFd); });

    removeLeftovers(folderFd);

    const QByteArray base = QFile::encodeName(m_fileName);
    QByteArray tempName;
    bool named = false;
    int fd = openUnnamed(folderFd);
    if (fd < 0) {
        fd = openNamed(folderFd, base, tempName);
        named = true;
    }
    if (fd < 0)
        return false;
    // Closing the file also releases its lock: only once it is renamed or gone.
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    auto dropNamed = [&] {
        if (named)
            ::unlinkat(folderFd, tempName.constData(), 0);
        return false;
    };

    struct stat old {};
    if (m_mode >= 0) {
        if (::fchmod(fd, mode_t(m_mode)) != 0)
            return dropNamed();
    } else if (::fstatat(folderFd, base.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd, old.st_mode & 07777);
    }

    // fsync before the rename: on a full disk the data may fail only there.
    if (!writeWhole(fd, bytes) || ::fsync(fd) != 0)
        return dropNamed();
    if (!named) {
        if (!nameUnnamed(fd, folderFd, base, tempName))
            return false;
        named = true;
    }
    if (::renameat(folderFd, tempName.constData(), folderFd, base.constData()) != 0)
        return dropNamed();
    ::fsync(folderFd); // the rename itself survives a power cut
    return true;
}

} // namespace kwolte

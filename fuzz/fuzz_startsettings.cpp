// kwolte.conf: whatever the bytes, reading them gives settings that the
// parents' window writes and reads back as the same settings, and the file it
// writes is exactly one of the files it can write.
#include "StartSettings.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

QTemporaryDir* dir = nullptr;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A file ignored says so on standard error; here that is most inputs.
    QLoggingCategory::setFilterRules(QStringLiteral("kwolte.settings.warning=false"));
    // Memory-backed when there is such a folder: the writer syncs the file.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    dir = new QTemporaryDir(base + QStringLiteral("/kwolte-fuzz-settings-XXXXXX"));
    return dir->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using kwolte::StartSettings;
    static const QString path = dir->filePath(QStringLiteral("kwolte.conf"));
    static const QString again = dir->filePath(QStringLiteral("again/kwolte.conf"));

    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, data, size) != ssize_t(size) || ::close(fd) != 0)
        std::abort();

    const StartSettings read = StartSettings::read(path);
    if (!read.write(again))
        std::abort();
    const QByteArray written = readAll(again);
    if (!(StartSettings::read(again) == read)) {
        std::fprintf(stderr, "written and read again differs:\n%s\n", written.constData());
        std::abort();
    }
    // Seven lines under [start], nothing more.
    if (!written.startsWith("[start]\n") || written.count('\n') != 8 || written.size() > 120) {
        std::fprintf(stderr, "not the parents' window's file:\n%s\n", written.constData());
        std::abort();
    }
    return 0;
}

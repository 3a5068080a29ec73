#include "OldTuneRecordings.h"

#include <QFile>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwolte {

namespace {

// "<sha-256 in hex>.tune", or its temporary file "<...>.tune.partXXXXXX".
bool isRecordingName(const char* name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}\\.tune(\\.part[A-Za-z0-9]{6})?$"));
    return pattern.match(QLatin1String(name)).hasMatch();
}

int openFolderAt(int parent, const char* name)
{
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

void removeOldTuneRecordings(const QString& cacheFolder)
{
    if (cacheFolder.isEmpty())
        return;
    // The cache folder itself may be a link (to another disk); what lies in it is not followed.
    const int cache = ::open(QFile::encodeName(cacheFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (cache < 0)
        return;
    const int kwolte = openFolderAt(cache, "kwolte");
    const int tunes = kwolte >= 0 ? openFolderAt(kwolte, "tunes") : -1;
    if (tunes >= 0) {
        if (DIR* folder = ::fdopendir(::dup(tunes))) {
            while (const dirent* entry = ::readdir(folder)) {
                struct stat st;
                if (isRecordingName(entry->d_name) && ::fstatat(tunes, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0
                    && !S_ISDIR(st.st_mode))
                    ::unlinkat(tunes, entry->d_name, 0);
            }
            ::closedir(folder);
        }
        ::close(tunes);
        // Only when empty; and only a folder, never a link of that name.
        ::unlinkat(kwolte, "tunes", AT_REMOVEDIR);
    }
    if (kwolte >= 0) {
        ::close(kwolte);
        ::unlinkat(cache, "kwolte", AT_REMOVEDIR);
    }
    ::close(cache);
}

} // namespace kwolte

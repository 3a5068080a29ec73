/*
 * Finds a usable home folder and the user's locations under it. settleHome() repairs HOME from the
 * password entry when it can, and has to run before userLocation(), which reads HOME again.
 */
#include "UserHome.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace kwolte {

namespace {

// An empty or relative path is no home, and neither is the root, also when written as "//".
bool isHome(const QByteArray& folder)
{
    return folder.startsWith('/') && QDir::cleanPath(QFile::decodeName(folder)) != QDir::rootPath();
}

QByteArray passwordHome()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    // Copied here, because pw_dir points into the buffer, which goes when this returns.
    return QByteArray(found->pw_dir);
}

} // namespace

QByteArray homeFolder(const QByteArray& homeVariable, const QByteArray& passwordHome)
{
    if (isHome(homeVariable))
        return homeVariable;
    if (isHome(passwordHome))
        return passwordHome;
    return {};
}

void settleHome()
{
    const QByteArray given = qgetenv("HOME");
    if (isHome(given))
        return;
    const QByteArray home = homeFolder(given, passwordHome());
    // With no usable folder from either source, HOME stays as it was.
    if (!home.isEmpty())
        qputenv("HOME", home);
}

QString userLocation(QStandardPaths::StandardLocation type)
{
    const QString location = QStandardPaths::writableLocation(type);
    if (location.isEmpty() || QDir::isRelativePath(location))
        return {};
    // Qt's default under a home at the root: /.local/share, /.cache, /.config.
    // A folder named by an XDG_* variable is the user's own choice and stays.
    if (!isHome(qgetenv("HOME")) && QDir::cleanPath(location).startsWith(QDir::rootPath() + QLatin1Char('.')))
        return {};
    return location;
}

} // namespace kwolte

/*
 * Builds native file paths under the program's folder or the working folder by joining strings,
 * without looking at the disk.
 */
#include "AppInfo.h"

#include <QCoreApplication>
#include <QDir>

namespace kwolte {

AppPaths AppPaths::fromProcess()
{
    // Needs the QCoreApplication to exist; the working folder is a snapshot, so later directory
    // changes are not followed.
    return {QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
            QDir::toNativeSeparators(QDir::currentPath())};
}

static QString joined(const QString& base, const QString& sub, const QString& name)
{
    QString path = base;
    // An empty part drops its separator too: base "/a", no sub and name "b" give "/a/b".
    if (!sub.isEmpty())
        path += QDir::separator() + sub;
    if (!name.isEmpty())
        path += QDir::separator() + name;
    return path;
}

QString AppPaths::underApp(const QString& sub, const QString& name) const
{
    return joined(appPath, sub, name);
}

QString AppPaths::underWork(const QString& sub, const QString& name) const
{
    return joined(workPath, sub, name);
}

} // namespace kwolte

/*
 * Works out from the folder of the executable where the pictures, other data and audio module lie.
 * The overloads without a folder argument pass in the running program's folder and the build's
 * relative paths; the others take them as arguments and only look at the disk. Both searches
 * prefer what lies beside the program.
 */
#include "AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef KWOLTE_DATA_FROM_PROGRAM
// Relative to the program's folder, and the build may define another: a program in /usr/bin gets
// /usr/share/kwolte.
#define KWOLTE_DATA_FROM_PROGRAM "../share/kwolte"
#endif
#ifndef KWOLTE_MODULES_FROM_PROGRAM
#define KWOLTE_MODULES_FROM_PROGRAM "../lib/kwolte"
#endif
#ifndef KWOLTE_AUDIO_MODULE_FILE
#define KWOLTE_AUDIO_MODULE_FILE "libkwolte_audio.so"
#endif

namespace kwolte {

namespace {

// An empty part is left out together with its separator, so base "/a", no sub and name "x" give
// "/a/x".
QString joined(const QString& base, const QString& sub, const QString& name)
{
    QString path = base;
    if (!sub.isEmpty())
        path += QDir::separator() + sub;
    if (!name.isEmpty())
        path += QDir::separator() + name;
    return path;
}

// Cleaning also resolves ".." and drops a trailing separator, which joined() relies on because it
// adds its own.
QString cleanNative(const QString& path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

} // namespace

AppPaths AppPaths::fromProcess()
{
    return forProgramIn(QCoreApplication::applicationDirPath(), QStringLiteral(KWOLTE_DATA_FROM_PROGRAM));
}

AppPaths AppPaths::forProgramIn(const QString& programFolder, const QString& installedData)
{
    const QString app = cleanNative(programFolder);
    // Beeld decides: every start needs its pictures, and an unpacked copy that
    // lacks one must say so rather than quietly use another copy's.
    if (QFileInfo(QDir(programFolder).filePath(QStringLiteral("Beeld"))).isDir())
        return {app, app};
    const QString installed = QDir(programFolder).filePath(installedData);
    if (!installedData.isEmpty() && QFileInfo(installed).isDir())
        return {app, cleanNative(installed)};
    return {app, app};
}

QString AppPaths::underApp(const QString& sub, const QString& name) const
{
    return joined(appPath, sub, name);
}

QString AppPaths::dataFile(const QString& sub, const QString& name) const
{
    return joined(dataPath, sub, name);
}

QString audioModuleFolder(const QString& programFolder, const QString& moduleFileName,
                          const QString& installedModules)
{
    const QDir beside(programFolder);
    // The installed folder is returned without a check that it exists.
    if (QFileInfo(beside.filePath(moduleFileName)).isFile() || installedModules.isEmpty())
        return cleanNative(programFolder);
    return cleanNative(beside.filePath(installedModules));
}

QString audioModuleFolder()
{
    return audioModuleFolder(QCoreApplication::applicationDirPath(), QStringLiteral(KWOLTE_AUDIO_MODULE_FILE),
                             QStringLiteral(KWOLTE_MODULES_FROM_PROGRAM));
}

} // namespace kwolte

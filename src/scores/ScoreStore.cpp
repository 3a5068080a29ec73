#include "ScoreStore.h"

#include "ScoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kwolte {

namespace {
const QString DataFolder = QStringLiteral("Data");
const QString FileName = QStringLiteral("scores1.dat");
} // namespace

ScoreStore::ScoreStore(const AppPaths& paths, const QString& userFolder)
    : m_appPath(paths.appPath), m_appFile(paths.underApp(DataFolder, FileName)), m_userFolder(userFolder)
{
}

QString ScoreStore::userFile() const
{
    // Looked up when needed: the application's name decides the folder.
    const QString folder = m_userFolder.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               : m_userFolder;
    if (folder.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QDir(folder).filePath(FileName));
}

bool ScoreStore::appFileWritable() const
{
    const QFileInfo file(m_appFile);
    const QFileInfo data(file.absolutePath());
    if (file.exists())
        return file.isFile() && file.isWritable() && data.isWritable();
    if (data.exists())
        return data.isDir() && data.isWritable();
    const QFileInfo app(m_appPath);
    return app.isDir() && app.isWritable();
}

QString ScoreStore::activeFile() const
{
    return appFileWritable() ? m_appFile : userFile();
}

bool ScoreStore::load(ScoreTable& table) const
{
    const QString file = activeFile();
    if (file == m_appFile)
        return ScoreFile::read(file, table);
    if (!file.isEmpty() && QFileInfo::exists(file))
        return ScoreFile::read(file, table);
    return ScoreFile::read(m_appFile, table);
}

bool ScoreStore::save(const ScoreTable& table) const
{
    const QString file = activeFile();
    return !file.isEmpty() && ScoreFile::write(file, table);
}

} // namespace kwolte

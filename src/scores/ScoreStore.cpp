#include "ScoreStore.h"

#include "ScoreFile.h"
#include "UserHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kwolte {

namespace {
const QString DataFolder = QStringLiteral("Data");
const QString FileName = QStringLiteral("scores1.dat");
const QString UserFolder = QStringLiteral("kwolte");
// Where earlier versions kept it: the organisation's and the program's name.
const QString OldUserFolder = QStringLiteral("kwolte/kwolte");
} // namespace

ScoreStore::ScoreStore(const AppPaths& paths, const QString& userFolder)
    : m_appPath(paths.appPath), m_appFile(paths.underApp(DataFolder, FileName)), m_userFolder(userFolder),
      m_portable(QDir(paths.appPath) == QDir(paths.dataPath))
{
}

namespace {

QString userDataFolder(const QString& sub)
{
    const QString data = userLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(sub);
}

} // namespace

QString ScoreStore::userFile() const
{
    // Looked up when needed, so the environment of the moment decides.
    const QString folder = m_userFolder.isEmpty() ? userDataFolder(UserFolder) : m_userFolder;
    if (folder.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QDir(folder).filePath(FileName));
}

QString ScoreStore::oldUserFile() const
{
    const QString folder = m_userFolder.isEmpty() ? userDataFolder(OldUserFolder) : QString();
    if (folder.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QDir(folder).filePath(FileName));
}

QString ScoreStore::userFileMoved() const
{
    const QString file = userFile();
    const QString old = oldUserFile();
    if (file.isEmpty() || old.isEmpty() || !QFileInfo(old).isFile() || QFileInfo(file).exists() ||
        QFileInfo(file).isSymLink())
        return file;
    // QFile::rename never replaces an existing file, so a copy of the program
    // that saved there in the meantime keeps its top ten.
    if (QDir().mkpath(QFileInfo(file).absolutePath()) && QFile::rename(old, file))
        QDir().rmdir(QFileInfo(old).absolutePath()); // only when empty
    return file;
}

bool ScoreStore::appFileWritable() const
{
    // An installed program (its data under share/kwolte) never writes beside
    // itself, not even when run by someone who could write there.
    if (!m_portable)
        return false;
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

QString ScoreStore::lockFile() const
{
    const QString file = activeFile();
    return file.isEmpty() ? QString() : file + QStringLiteral(".lock");
}

ScoreStore::Loaded ScoreStore::read(ScoreTable& table) const
{
    Loaded loaded;
    // The file a save replaces, or, while the user's file does not exist yet,
    // the program's file it starts from (which a save leaves alone).
    bool replaced = true;
    if (appFileWritable()) {
        loaded.file = m_appFile;
    } else {
        loaded.file = userFileMoved();
        if (loaded.file.isEmpty() || !QFileInfo::exists(loaded.file)) {
            loaded.file = m_appFile;
            replaced = false;
        }
    }
    loaded.status = ScoreFile::load(loaded.file, table, &loaded.encoding, &loaded.why);
    loaded.keep = replaced && loaded.status == ScoreFile::Status::Unreadable;
    return loaded;
}

bool ScoreStore::load(ScoreTable& table) const
{
    return read(table).status == ScoreFile::Status::Read;
}

bool ScoreStore::save(const ScoreTable& table, ScoreFile::Encoding encoding) const
{
    const QString file = appFileWritable() ? m_appFile : userFileMoved();
    return !file.isEmpty() && ScoreFile::write(file, table, encoding);
}

} // namespace kwolte

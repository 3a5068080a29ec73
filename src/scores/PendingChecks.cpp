/*
 * Keeps score checks that could not be entered in a small text file and reads them back later.
 * keep() turns the last written entry and the waiting checks into lines with toBytes() and hands
 * them to AtomicSave; find() lists the folder by name, reads each regular file up to a size limit
 * and passes the bytes to fromBytes(). find() and removeAll() share one name filter, but only
 * find() looks at the contents. Nothing here takes the top ten's lock: the caller has to hold it
 * from find() until the files are removed, or two copies could enter the same checks.
 */
#include "PendingChecks.h"

#include "AtomicSave.h"
#include "ScoreTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwolte {

namespace {

const QByteArray Header = "kwolte pending checks 1";

// The same text form as scores1.dat uses; it matters because ScoreKeeper finds the entry again by
// comparing score and level with ==.
QByteArray number(double value)
{
    return ScoreTable::numberText(value).toLatin1();
}

bool toNumber(const QByteArray& field, double& value)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(QLatin1String(field), &ok);
    // The C locale also reads "inf" and "nan", so the parse alone is not enough; on failure value
    // stays untouched.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool toInt(const QByteArray& field, int& value)
{
    bool ok = false;
    value = field.toInt(&ok);
    return ok;
}

// A name as one field: no spaces, no line ends.
QByteArray nameField(const QString& name)
{
    // A space becomes %20 and a line feed %0A, so splitting on them in fromBytes() cannot break a
    // name. An empty name gives an empty last field, which split() still counts.
    return name.toUtf8().toPercentEncoding();
}

QString nameOf(const QByteArray& field)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field));
}

QString randomLetters(int n)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    // The -1 leaves out the string's closing NUL; bounded() never returns its upper limit.
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return s;
}

// Only a regular file, never through a link, never blocking on a FIFO.
bool readSmallFile(const QString& path, QByteArray& bytes)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > PendingChecks::MaxBytes)
        return false;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, n);
        // Checked again while reading, as the file may have grown since fstat; exactly MaxBytes
        // still passes.
        if (bytes.size() > PendingChecks::MaxBytes)
            return false;
    }
}

QStringList pendingNames(const QString& topTenFile)
{
    const QFileInfo info(topTenFile);
    const QString fileName = info.fileName();
    QStringList names = QDir(info.absolutePath())
                            .entryList({fileName + QStringLiteral(".pending-*")},
                                       QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    // The wildcard only narrows the list; isPendingName() decides. The order by name survives the
    // filtering.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const QString& n) { return !PendingChecks::isPendingName(n, fileName); }),
                names.end());
    return names;
}

} // namespace

QByteArray PendingChecks::toBytes() const
{
    QByteArray out = Header + '\n';
    out += "own " + QByteArray::number(own.occurrence) + ' ' + QByteArray::number(ownSeries) + ' ' +
           number(own.score) + ' ' + number(own.level) + ' ' + nameField(own.name) + '\n';
    // The order must stay: ScoreKeeper replays the checks one after another, and each may replace
    // the entry the one before it made.
    for (const ScoreCheck& c : checks) {
        out += "check " + QByteArray::number(c.series) + ' ' + number(c.score) + ' ' +
               QByteArray::number(c.level) + ' ' + nameField(c.player) + '\n';
    }
    return out;
}

bool PendingChecks::fromBytes(const QByteArray& bytes, PendingChecks& pending)
{
    if (!bytes.endsWith('\n'))
        return false; // cut short
    // The last line end is taken off first, or split() would add an empty line that fails as a
    // check.
    const QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
    if (lines.size() < 2 || lines[0] != Header)
        return false;
    PendingChecks read;
    const QList<QByteArray> own = lines[1].split(' ');
    // Two spaces in a row make an extra empty field, so the count of six refuses them too.
    // Occurrence 0 is valid and means no entry.
    if (own.size() != 6 || own[0] != "own" || !toInt(own[1], read.own.occurrence) ||
        read.own.occurrence < 0 || !toInt(own[2], read.ownSeries) || !toNumber(own[3], read.own.score) ||
        !toNumber(own[4], read.own.level))
        return false;
    read.own.name = nameOf(own[5]);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split(' ');
        ScoreCheck c;
        if (f.size() != 5 || f[0] != "check" || !toInt(f[1], c.series) || !toNumber(f[2], c.score) ||
            !toInt(f[3], c.level))
            return false;
        c.player = nameOf(f[4]);
        read.checks.push_back(c);
    }
    // Handed over only once every line has passed: one bad check refuses the whole file and leaves
    // pending as it was.
    pending = read;
    return true;
}

QString PendingChecks::keep(const QString& topTenFile) const
{
    if (topTenFile.isEmpty())
        return QString();
    const QFileInfo info(topTenFile);
    if (!QDir().mkpath(info.absolutePath()))
        return QString();
    // The moment first, so a name sorts by age; the process and a random part
    // keep two copies ending at the same moment apart.
    const QString name = QStringLiteral("%1.pending-%2-%3-%4")
                             .arg(info.fileName())
                             .arg(QDateTime::currentMSecsSinceEpoch(), 13, 10, QLatin1Char('0'))
                             .arg(qint64(::getpid()))
                             .arg(randomLetters(6));
    if (!AtomicSave(info.absolutePath(), name, 0600).save(toBytes()))
        return QString();
    return QDir(info.absolutePath()).filePath(name);
}

std::vector<PendingChecks::Kept> PendingChecks::find(const QString& topTenFile)
{
    std::vector<Kept> found;
    if (topTenFile.isEmpty())
        return found;
    const QDir folder(QFileInfo(topTenFile).absolutePath());
    for (const QString& name : pendingNames(topTenFile)) {
        Kept kept;
        kept.path = folder.filePath(name);
        QByteArray bytes;
        if (readSmallFile(kept.path, bytes) && fromBytes(bytes, kept.checks))
            found.push_back(kept);
    }
    return found;
}

// Goes by name alone, so files that find() skips as unreadable go too. ScoreKeeper::empty() calls
// it only after the empty table is saved.
void PendingChecks::removeAll(const QString& topTenFile)
{
    if (topTenFile.isEmpty())
        return;
    const QDir folder(QFileInfo(topTenFile).absolutePath());
    for (const QString& name : pendingNames(topTenFile))
        QFile::remove(folder.filePath(name));
}

bool PendingChecks::isPendingName(const QString& entry, const QString& fileName)
{
    // Anchored at the end, so AtomicSave's temporary file, this name plus a dot and six more
    // characters, does not match and is never taken for a finished one.
    static const QRegularExpression rest(QStringLiteral("^\\.pending-[0-9]{13,}-[0-9]+-[A-Za-z0-9]{6}$"));
    return entry.startsWith(fileName) && rest.match(entry.mid(fileName.size())).hasMatch();
}

} // namespace kwolte

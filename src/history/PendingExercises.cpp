/*
 * Keeps exercises as JSON files beside the history database and reads them back. write() encodes a
 * list, stores it under a temporary name and renames it to its final one; find() lists the final
 * names by age, and read() checks a path, reads it within the size bound and hands the bytes to
 * decode(). encode() and exerciseFrom() must agree on keys, kinds and ranges, since one value out
 * of range makes decode() refuse the whole file. A file that read() calls Unreadable can be
 * renamed by setAside(), after which find() no longer matches it.
 */
#include "PendingExercises.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <tuple>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwolte {

namespace {

const QString Format = QStringLiteral("kwolte pending exercises");
// decode() takes exactly this version, so raising it turns the files already on disk into
// Unreadable ones unless decode() learns to take both.
constexpr int FormatVersion = 1;

QByteArray local(const QString& path) { return QFile::encodeName(path); }
// Reads errno as it stands, so call it before any other call that may change errno.
QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// For /home/x/kwolte.sqlite this gives "kwolte.sqlite.pending-". find() and write() both build on
// it, so that what one writes the other finds.
QString prefixOf(const QString& databaseFile) { return QFileInfo(databaseFile).fileName() + QStringLiteral(".pending-"); }

// <process>-<time>-<n>; anything else beside the database is not ours.
const QRegularExpression& suffixPattern()
{
    // The anchors matter: "4321-1700000000000-0" matches, while the same name ending in ".writing"
    // or ".unreadable" does not, which keeps half-written and set-aside files out of find().
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,10})-([0-9]{1,19})-([0-9]{1,9})$"));
    return pattern;
}

// The quoted Z is plain text, not a conversion, so the time has to be turned into UTC first: 14:30
// at +02:00 is written as 12:30 with a Z.
QString timeText(const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz'Z'")); }

// One write() may take only part of the bytes, so the rest is offered again from where it stopped.
// False leaves a partial file, which the caller must remove.
bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        // A signal came before anything was written; nothing is lost by trying again.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too: with no progress the loop would otherwise never end.
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// A whole number within [low, high], or nothing.
bool wholeNumber(const QJsonValue& v, double low, double high, int* out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // Written as a negated "inside" test so that NaN, which fails every comparison, is refused.
    // The range is checked before the cast because a double outside int's range has no defined
    // conversion; 2.5 is refused since its floor is 2.
    if (!(d >= low && d <= high) || std::floor(d) != d)
        return false;
    *out = int(d);
    return true;
}

// The length is counted in UTF-16 units. The output is filled even when the text is too long, so
// it means something only after true.
bool text(const QJsonValue& v, int maxLength, QString* out)
{
    if (!v.isString())
        return false;
    *out = v.toString();
    return out->size() <= maxLength;
}

// Fills the record field by field and may leave it half filled on false; decode() passes a fresh
// one each time and drops it then.
bool exerciseFrom(const QJsonObject& o, ExerciseRecord* e)
{
    QString kind, playedAt;
    std::optional<QString> answer;
    // The answer must be a string or an explicit null, which stays an empty optional. A missing
    // key is undefined rather than null and is refused, so "no answer" differs from an empty
    // answer and from a damaged file.
    if (o.value(QLatin1String("answer")).isString()) {
        QString a;
        if (!text(o.value(QLatin1String("answer")), 1000, &a))
            return false;
        answer = a;
    } else if (!o.value(QLatin1String("answer")).isNull()) {
        return false;
    }
    if (!text(o.value(QLatin1String("series")), 200, &e->series) || e->series.isEmpty() ||
        !wholeNumber(o.value(QLatin1String("number")), 1, 1e6, &e->number) ||
        !text(o.value(QLatin1String("child")), 1000, &e->child) ||
        !text(o.value(QLatin1String("playedAt")), 40, &playedAt) ||
        !text(o.value(QLatin1String("kind")), 10, &kind) ||
        !wholeNumber(o.value(QLatin1String("cells")), 1, 1e4, &e->cells) ||
        !wholeNumber(o.value(QLatin1String("timeLimit")), 0, 1e6, &e->timeLimit) ||
        !text(o.value(QLatin1String("symbol")), 10, &e->symbol) ||
        !wholeNumber(o.value(QLatin1String("trueCount")), 0, 1e6, &e->trueCount) ||
        !o.value(QLatin1String("right")).isBool() ||
        !wholeNumber(o.value(QLatin1String("points")), -1e6, 1e6, &e->points) ||
        !wholeNumber(o.value(QLatin1String("tookMs")), 0, 2147483647.0, &e->tookMs))
        return false;
    if (kind == QLatin1String("digits"))
        e->symbols = Symbols::Digits;
    else if (kind == QLatin1String("letters"))
        e->symbols = Symbols::Letters;
    else
        return false;
    e->playedAt = QDateTime::fromString(playedAt, Qt::ISODateWithMs);
    if (!e->playedAt.isValid())
        return false;
    e->playedAt = e->playedAt.toUTC();
    // The id and the class came later; a file without them is still whole.
    for (const auto& [key, field, longest] : {std::tuple{"id", &e->id, 40}, std::tuple{"class", &e->klass, 64}}) {
        // Only an absent key is passed over; a null, a number or a text longer than the limit
        // still makes the exercise unreadable.
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isUndefined() && !text(v, longest, field))
            return false;
    }
    e->answer = answer;
    e->right = o.value(QLatin1String("right")).toBool();
    return true;
}

} // namespace

// The counterpart of exerciseFrom(): a key renamed or a kind added here must be taken there too,
// or the files written can't be read back.
QByteArray PendingExercises::encode(const QList<ExerciseRecord>& exercises)
{
    QJsonArray list;
    for (const ExerciseRecord& e : exercises) {
        QJsonObject o;
        o.insert(QLatin1String("series"), e.series);
        o.insert(QLatin1String("number"), e.number);
        o.insert(QLatin1String("child"), e.child);
        o.insert(QLatin1String("playedAt"), timeText(e.playedAt));
        o.insert(QLatin1String("kind"), e.symbols == Symbols::Letters ? QStringLiteral("letters") : QStringLiteral("digits"));
        o.insert(QLatin1String("cells"), e.cells);
        o.insert(QLatin1String("timeLimit"), e.timeLimit);
        o.insert(QLatin1String("symbol"), e.symbol);
        o.insert(QLatin1String("trueCount"), e.trueCount);
        o.insert(QLatin1String("answer"), e.answer ? QJsonValue(*e.answer) : QJsonValue(QJsonValue::Null));
        o.insert(QLatin1String("right"), e.right);
        o.insert(QLatin1String("points"), e.points);
        o.insert(QLatin1String("tookMs"), e.tookMs);
        // Left out rather than written empty; on reading, an absent key leaves the record's own
        // default.
        if (!e.id.isEmpty())
            o.insert(QLatin1String("id"), e.id);
        if (!e.klass.isEmpty())
            o.insert(QLatin1String("class"), e.klass);
        list.append(o);
    }
    QJsonObject root;
    root.insert(QLatin1String("format"), Format);
    root.insert(QLatin1String("version"), FormatVersion);
    root.insert(QLatin1String("exercises"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// All or nothing: the caller's list is replaced only after every exercise has been read, so on
// false it is as it was and only the reason is set.
bool PendingExercises::decode(const QByteArray& bytes, QList<ExerciseRecord>* exercises, QString* why)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (doc.isNull()) {
        *why = QStringLiteral("geen JSON (%1)").arg(error.errorString());
        return false;
    }
    // A document whose top is an array gives an empty object here, which then fails the format
    // check below.
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("format")).toString() != Format ||
        root.value(QLatin1String("version")).toInt(-1) != FormatVersion ||
        !root.value(QLatin1String("exercises")).isArray()) {
        *why = QStringLiteral("geen lijst van wachtende oefeningen");
        return false;
    }
    const QJsonArray list = root.value(QLatin1String("exercises")).toArray();
    QList<ExerciseRecord> read;
    read.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        ExerciseRecord e;
        if (!list.at(i).isObject() || !exerciseFrom(list.at(i).toObject(), &e)) {
            *why = QStringLiteral("oefening %1 is onleesbaar").arg(i + 1);
            return false;
        }
        read.append(e);
    }
    *exercises = read;
    return true;
}

// The glob only narrows the listing; suffixPattern() decides. Links and FIFOs with a fitting name
// are listed as well, and read() is where they are turned down.
QStringList PendingExercises::find(const QString& databaseFile)
{
    const QFileInfo info(databaseFile);
    const QDir folder = info.absoluteDir();
    const QString prefix = prefixOf(databaseFile);
    struct Found {
        qint64 time;
        qint64 n;
        QString path;
    };
    QList<Found> found;
    const QStringList names =
        folder.entryList({prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = suffixPattern().match(name.mid(prefix.size()));
        if (m.hasMatch())
            found.append({m.captured(2).toLongLong(), m.captured(3).toLongLong(), folder.filePath(name)});
    }
    // Compared as numbers, since as text "10" would come before "9". The counter orders files of
    // the same millisecond, and the path settles what is left, so the order is the same on every
    // start.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.time != b.time ? a.time < b.time : a.n != b.n ? a.n < b.n : a.path < b.path;
    });
    QStringList paths;
    for (const Found& f : found)
        paths << f.path;
    return paths;
}

// The list is touched only on Ok, through decode(). The cheap checks on the name come first, so
// that a file of the wrong kind, owner or size is never opened.
PendingExercises::Read PendingExercises::read(const QString& path, QList<ExerciseRecord>* exercises, QString* why)
{
    const QByteArray name = local(path);
    struct stat st;
    // lstat() looks at a link itself and not at its target, so a link fails the regular-file check
    // below.
    if (::lstat(name.constData(), &st) != 0) {
        *why = errnoText();
        return errno == ENOENT ? Read::Gone : Read::Odd;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = QStringLiteral("geen gewoon bestand");
        return Read::Odd;
    }
    if (st.st_uid != ::geteuid()) {
        *why = QStringLiteral("niet van deze gebruiker");
        return Read::Odd;
    }
    if (st.st_size > MaxFileBytes) {
        *why = QStringLiteral("te groot");
        return Read::Unreadable;
    }
    // O_NONBLOCK: should it have become a FIFO since the look above.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = errnoText();
        return errno == ENOENT ? Read::Gone : Read::Odd;
    }
    struct stat opened;
    // The name may point to another file since lstat(). The same device and inode tie this
    // descriptor to the file whose type and owner were checked.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != st.st_dev ||
        opened.st_ino != st.st_ino) {
        ::close(fd);
        *why = QStringLiteral("geen gewoon bestand");
        return Read::Odd;
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *why = errnoText();
            ::close(fd);
            // A failed read says nothing about the content, so the result is Odd and not
            // Unreadable.
            return Read::Odd;
        }
        if (n == 0)
            break;
        // Checked again while reading, because the file may have grown since its size was taken.
        // Exactly MaxFileBytes still passes; one byte more does not.
        if (bytes.size() + n > MaxFileBytes) {
            ::close(fd);
            *why = QStringLiteral("te groot");
            return Read::Unreadable;
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    return decode(bytes, exercises, why) ? Read::Ok : Read::Unreadable;
}

// The order carries the promise: content written and flushed, then renamed, then the folder
// flushed. Renaming before the flush could leave a final name on an incomplete file after a power
// cut.
QString PendingExercises::write(const QString& databaseFile, const QList<ExerciseRecord>& exercises, QString* why)
{
    // Shared by all calls in the process, so two writes in the same millisecond, even from two
    // threads, get different numbers.
    static QAtomicInt counter;
    const QFileInfo info(databaseFile);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder)) {
        *why = QStringLiteral("de map %1 kan niet gemaakt worden").arg(folder);
        return QString();
    }
    const QByteArray bytes = encode(exercises);
    const QString stem = QDir(folder).filePath(prefixOf(databaseFile)) +
                         QStringLiteral("%1-%2-").arg(::getpid()).arg(QDateTime::currentMSecsSinceEpoch());
    // The stem stays the same and only the number moves on: if <stem>7 is taken, the next try is
    // <stem>8 or later. Only a taken name is tried again; any other error ends the write.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = stem + QString::number(counter.fetchAndAddRelaxed(1));
        const QByteArray temp = local(name + QStringLiteral(".writing"));
        // O_EXCL makes the open fail with EEXIST when the temporary name exists, so another
        // writer's file is never truncated.
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *why = errnoText();
            return QString();
        }
        // The flush runs only when every byte was written. The reason is taken before close() and
        // unlink() can change errno.
        const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
        *why = errnoText();
        ::close(fd);
        if (!written) {
            ::unlink(temp.constData());
            return QString();
        }
        // Unlike a plain rename(), RENAME_NOREPLACE fails with EEXIST instead of replacing a
        // pending file that already has the name.
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, local(name).constData(), RENAME_NOREPLACE) != 0) {
            // unlink() may change errno, so the rename's error is kept and put back for
            // errnoText().
            const int failed = errno;
            ::unlink(temp.constData());
            if (failed == EEXIST)
                continue;
            errno = failed;
            *why = errnoText();
            return QString();
        }
        // The new name itself must survive a power cut.
        const int dir = ::open(local(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return name;
    }
    *why = QStringLiteral("geen vrije naam");
    return QString();
}

// False also when the .unreadable name is already taken; the file then keeps its pending name and
// find() lists it again.
bool PendingExercises::setAside(const QString& path)
{
    return ::renameat2(AT_FDCWD, local(path).constData(), AT_FDCWD, local(path + QStringLiteral(".unreadable")).constData(),
                       RENAME_NOREPLACE) == 0;
}

} // namespace kwolte

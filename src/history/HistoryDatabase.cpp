#include "HistoryDatabase.h"

#include "PlayHistory.h"

#include "HistorySchema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kwolte {

Q_LOGGING_CATEGORY(lcHistory, "kwolte.history", QtWarningMsg)

namespace {

const char* const Companions[] = {"-wal", "-shm"};

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("kwolte-history-%1").arg(counter.fetchAndAddRelaxed(1));
}

QByteArray local(const QString& path) { return QFile::encodeName(path); }

// Moves a file to a name that must not exist yet; never replaces anything.
bool moveWithoutReplacing(const QString& from, const QString& to)
{
    return ::renameat2(AT_FDCWD, local(from).constData(), AT_FDCWD, local(to).constData(), RENAME_NOREPLACE) == 0;
}

bool exists(const QString& path)
{
    struct stat st;
    return ::lstat(local(path).constData(), &st) == 0;
}

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString describe(const QSqlError& error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("onbekende fout") : text;
}

} // namespace

QString HistoryDatabase::fileBeside(const QString& topTenFile)
{
    return playHistoryFileBeside(topTenFile);
}

QString HistoryDatabase::damagedName(const QString& file, const QDate& day)
{
    const QString base = file + QStringLiteral(".damaged-") + day.toString(Qt::ISODate);
    QString name = base;
    for (int n = 2; exists(name) || exists(name + QLatin1String(Companions[0])) ||
                    exists(name + QLatin1String(Companions[1]));
         ++n)
        name = base + QStringLiteral("-%1").arg(n);
    return name;
}

HistoryDatabase::HistoryDatabase(const QString& file, int busyTimeoutMs, CheckAtOpen check)
    : m_file(file), m_busyTimeoutMs(busyTimeoutMs), m_check(check), m_connection(nextConnectionName())
{
}

HistoryDatabase::~HistoryDatabase() { close(); }

void HistoryDatabase::close()
{
    m_open = false;
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

QSqlDatabase HistoryDatabase::connection() const { return QSqlDatabase::database(m_connection, false); }

HistoryDatabase::Fault HistoryDatabase::classify(const QSqlError& error)
{
    // QSQLITE reports SQLite's extended result code; its low byte is the
    // primary one.
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number) & 0xff;
    if (!number)
        return Fault::Failed;
    switch (code) {
    case 11:  // SQLITE_CORRUPT
    case 26:  // SQLITE_NOTADB
        return Fault::Damaged;
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
    case 9:  // SQLITE_INTERRUPT: only ever our deadline
        return Fault::Busy;
    case 14:  // SQLITE_CANTOPEN
        return Fault::CannotOpen;
    default:
        return Fault::Failed;
    }
}

qint64 HistoryDatabase::steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool HistoryDatabase::pastDeadline() const { return m_deadline && steadyMs() >= m_deadline->load(); }

// One step of a wait for another copy's lock that began at `since`: sleeps a
// little (longer as the wait goes on, as SQLite's own wait does) and says
// whether to try again. The wait ends at the busy timeout or the deadline,
// whichever comes first; a step is short so that a deadline set meanwhile
// is met.
bool HistoryDatabase::waitForLock(int attempt, qint64 since) const
{
    static constexpr int Steps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50};
    const qint64 now = steadyMs();
    qint64 until = since + m_busyTimeoutMs;
    if (m_deadline)
        until = std::min(until, m_deadline->load());
    if (now >= until)
        return false;
    const qint64 step = std::min<qint64>(Steps[std::min<int>(attempt, std::size(Steps) - 1)], until - now);
    std::this_thread::sleep_for(std::chrono::milliseconds(step));
    return true;
}

int HistoryDatabase::onBusy(void* self, int attempt)
{
    auto* db = static_cast<HistoryDatabase*>(self);
    if (attempt == 0)
        db->m_busySince = steadyMs();
    return db->waitForLock(attempt, db->m_busySince) ? 1 : 0;
}

// A statement that runs past the deadline (a check of every page of a large
// file) is stopped: it fails with SQLITE_INTERRUPT.
int HistoryDatabase::onProgress(void* self) { return static_cast<HistoryDatabase*>(self)->pastDeadline() ? 1 : 0; }

// Our own busy handler and the deadline's watch on the connection, in place
// of the driver's busy timeout.
void HistoryDatabase::watchWaits(QSqlDatabase& db)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (!connection)
        return;
    sqlite3_busy_handler(connection, &HistoryDatabase::onBusy, this);
    sqlite3_progress_handler(connection, 1000, &HistoryDatabase::onProgress, this);
}

void HistoryDatabase::report(Fault fault, const QString& why)
{
    m_lastFault = fault;
    bool& reported = m_reported[int(fault)];
    if (reported)
        return;
    reported = true;
    switch (fault) {
    case Fault::CannotOpen:
        qCWarning(lcHistory, "kwolte: de speelgeschiedenis %s kan niet gebruikt worden (%s); het spel gaat verder "
                             "zonder ze bij te houden",
                  qUtf8Printable(m_file), qUtf8Printable(why));
        break;
    case Fault::Damaged:
        qCWarning(lcHistory, "kwolte: de speelgeschiedenis %s was beschadigd; %s", qUtf8Printable(m_file),
                  qUtf8Printable(why));
        break;
    case Fault::Busy:
        // What becomes of the exercise is the caller's to say (the writer
        // keeps it, and says so when the program ends before it is stored).
        qCWarning(lcHistory, "kwolte: de speelgeschiedenis %s bleef bezet (%s)", qUtf8Printable(m_file),
                  qUtf8Printable(why));
        break;
    case Fault::Failed:
        qCWarning(lcHistory, "kwolte: de speelgeschiedenis %s kon niet bijgewerkt worden (%s)",
                  qUtf8Printable(m_file), qUtf8Printable(why));
        break;
    }
}

// The file itself, before SQLite sees it: a new one is made private from the
// start (its -wal and -shm take its mode), an older one is made private, and
// anything but a regular file is never opened (a FIFO would block, a link
// would lead elsewhere).
bool HistoryDatabase::prepareFile()
{
    const QString folder = QFileInfo(m_file).absolutePath();
    if (!QDir().mkpath(folder)) {
        report(Fault::CannotOpen, QStringLiteral("de map %1 kan niet gemaakt worden").arg(folder));
        return false;
    }
    const QByteArray path = local(m_file);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
        else if (errno != EEXIST) {
            report(Fault::CannotOpen, errnoText());
            return false;
        }
        if (::lstat(path.constData(), &st) != 0) {
            report(Fault::CannotOpen, errnoText());
            return false;
        }
    }
    if (!S_ISREG(st.st_mode)) {
        report(Fault::CannotOpen, QStringLiteral("geen gewoon bestand"));
        return false;
    }
    for (const char* companion : Companions) {
        struct stat c;
        if (::lstat((path + companion).constData(), &c) == 0 && !S_ISREG(c.st_mode)) {
            report(Fault::CannotOpen, QStringLiteral("%1%2 is geen gewoon bestand").arg(m_file, QLatin1String(companion)));
            return false;
        }
    }
    if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid())
        ::chmod(path.constData(), 0600);
    m_device = st.st_dev;
    m_inode = st.st_ino;
    return true;
}

// The connection's own settings: the only SQLite-only statements there are.
// The file is looked at before anything is written to it, so that a damaged
// one goes aside exactly as it was found.
bool HistoryDatabase::setUp(QSqlDatabase& db, QSqlError* error)
{
    QSqlQuery q(db);
    // A cheap look at every page, so that a damaged file is found now and
    // not halfway through a series.
    if (m_check == CheckAtOpen::Yes && !q.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
        *error = q.lastError();
        return false;
    }
    if (m_check == CheckAtOpen::Yes && (!q.next() || q.value(0).toString() != QLatin1String("ok"))) {
        *error = QSqlError(QStringLiteral("quick_check"), q.value(0).toString(), QSqlError::StatementError,
                           QStringLiteral("11"));
        return false;
    }
    if (!setJournal(q, error))
        return false;
    for (const char* statement : {"PRAGMA synchronous=NORMAL", "PRAGMA secure_delete=ON"}) {
        if (!q.exec(QString::fromLatin1(statement))) {
            *error = q.lastError();
            return false;
        }
    }
    return true;
}

// Changing the journal to WAL takes the file for this connection alone, and
// SQLite does not ask the busy handler for that lock: while another copy has
// the file open for a moment (two copies starting together on a new file) the
// change fails at once with SQLITE_BUSY. It waits here as for any other lock.
// Once the file is in WAL the statement changes nothing and takes no lock.
bool HistoryDatabase::setJournal(QSqlQuery& q, QSqlError* error)
{
    const qint64 since = steadyMs();
    for (int attempt = 0;; ++attempt) {
        if (q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            return true;
        *error = q.lastError();
        if (classify(*error) != Fault::Busy || !waitForLock(attempt, since))
            return false;
    }
}

HistoryDatabase::Opened HistoryDatabase::tryOpen()
{
    close();
    if (!prepareFile())
        return Opened::Failed;

    QSqlError error;
    {
        // Gone before close() removes the connection, or Qt warns that it is
        // still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        if (!db.isValid()) {
            report(Fault::CannotOpen, QStringLiteral("Qt heeft geen SQLite-stuurprogramma (libqt6sql6-sqlite)"));
            db = QSqlDatabase();
            close();
            return Opened::Failed;
        }
        db.setDatabaseName(m_file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
        if (!db.open()) {
            error = db.lastError();
        } else {
            watchWaits(db);
            if (setUp(db, &error) && HistorySchema::upgrade(db, HistorySchema::Current, &error)) {
                m_open = true;
                return Opened::Ready;
            }
        }
    }
    const Fault fault = classify(error);
    if (fault == Fault::Damaged)
        return Opened::Damaged;
    // At the deadline the caller says what becomes of the exercise.
    if (fault != Fault::Busy || !pastDeadline())
        report(fault == Fault::Busy ? Fault::Busy : Fault::CannotOpen, describe(error));
    close();
    return Opened::Failed;
}

bool HistoryDatabase::open()
{
    if (m_open)
        return true;
    Opened result = tryOpen();
    if (result == Opened::Damaged) {
        moveAside();
        result = tryOpen();
    }
    if (result == Opened::Damaged) {
        report(Fault::CannotOpen, QStringLiteral("ook een nieuw bestand bleek beschadigd"));
        close();
    }
    return result == Opened::Ready;
}

// The damaged file goes aside with its journal, under a name of its own, so
// that nothing of it is lost and the new file starts clean. Only the file this
// connection opened is moved: when another copy of the program moved it first
// and started a new one, that new one is kept. The connection closes only
// after the move: SQLite ends by merging its journal into the file and removing
// the journal by name, and that name is then free.
void HistoryDatabase::moveAside()
{
    struct stat st;
    const QByteArray path = local(m_file);
    if (::lstat(path.constData(), &st) != 0 || st.st_dev != m_device || st.st_ino != m_inode) {
        close();
        return;
    }
    const QString aside = damagedName(m_file, QDate::currentDate());
    if (!moveWithoutReplacing(m_file, aside)) {
        close();
        report(Fault::CannotOpen, QStringLiteral("het beschadigde bestand kan niet opzij gezet worden: %1").arg(errnoText()));
        return;
    }
    for (const char* companion : Companions) {
        const QString from = m_file + QLatin1String(companion);
        if (exists(from))
            moveWithoutReplacing(from, aside + QLatin1String(companion));
    }
    close();
    m_movedAside = aside;
    report(Fault::Damaged, QStringLiteral("opzij gezet als %1 en een nieuwe begonnen").arg(aside));
}

bool HistoryDatabase::recoverFrom(const QSqlError& error)
{
    if (classify(error) != Fault::Damaged)
        return false;
    moveAside();
    return open();
}

bool HistoryDatabase::insert(const ExerciseRecord& e, QSqlError* error)
{
    QSqlQuery q(connection());
    q.prepare(QStringLiteral("INSERT INTO exercise (series_id, exercise_no, child, played_at, kind, cells,"
                             " time_limit, symbol, true_count, answer, is_right, points, took_ms,"
                             " exercise_id, class, sent)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(e.series);
    q.addBindValue(e.number);
    q.addBindValue(e.child);
    q.addBindValue(e.playedAt.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz'Z'")));
    q.addBindValue(e.symbols == Symbols::Letters ? QStringLiteral("letters") : QStringLiteral("digits"));
    q.addBindValue(e.cells);
    q.addBindValue(e.timeLimit);
    q.addBindValue(e.symbol);
    q.addBindValue(e.trueCount);
    q.addBindValue(e.answer ? QVariant(*e.answer) : QVariant(QMetaType::fromType<QString>()));
    q.addBindValue(e.right ? 1 : 0);
    q.addBindValue(e.points);
    q.addBindValue(e.tookMs);
    q.addBindValue(e.id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : e.id);
    q.addBindValue(e.klass.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(e.klass));
    q.addBindValue(e.klass.isEmpty() ? 1 : 0);
    if (q.exec())
        return true;
    *error = q.lastError();
    return false;
}

HistoryDatabase::Stored HistoryDatabase::store(const ExerciseRecord& e)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (pastDeadline() || !open())
            return Stored::Retry;
        QSqlError error;
        if (insert(e, &error))
            return Stored::Done;
        // 19, SQLITE_CONSTRAINT: this exercise is there already (an earlier
        // try that was stored after all).
        if ((error.nativeErrorCode().toInt() & 0xff) == 19)
            return Stored::Done;
        const Fault fault = classify(error);
        if (fault == Fault::Damaged) {
            moveAside();
            continue;
        }
        if (fault != Fault::Busy || !pastDeadline())
            report(fault, describe(error));
        return Stored::Retry;
    }
    return Stored::Retry;
}

bool HistoryDatabase::removeChild(const QString& child)
{
    if (!open())
        return false;
    QSqlError error;
    {
        QSqlQuery q(connection());
        q.prepare(QStringLiteral("DELETE FROM exercise WHERE trim(child) = ?"));
        q.addBindValue(child);
        if (q.exec()) {
            // With secure_delete the freed content is zeroed in the new pages;
            // the old ones stay in the journal and the file until a checkpoint
            // copies the new ones over and empties the journal. Best effort: a
            // reader elsewhere may hold the old pages a while longer.
            if (connection().driverName() == QLatin1String("QSQLITE"))
                q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            return true;
        }
        error = q.lastError();
    }
    if (!recoverFrom(error))
        report(classify(error), describe(error));
    return false;
}

} // namespace kwolte

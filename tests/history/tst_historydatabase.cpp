#include "HistoryDatabase.h"
#include "HistoryFixture.h"
#include "HistoryReader.h"
#include "HistorySchema.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace kwolte;

namespace {

ExerciseRecord exercise(int number, const QString& child = QStringLiteral("Zo\u00eb"))
{
    ExerciseRecord e;
    e.child = child;
    e.playedAt = QDateTime(QDate(2026, 2, 3), QTime(16, 5, number), Qt::UTC);
    e.series = QStringLiteral("reeks-1");
    e.number = number;
    e.symbols = number % 2 ? Symbols::Letters : Symbols::Digits;
    e.cells = 50;
    e.timeLimit = 15;
    e.symbol = QStringLiteral("k");
    e.trueCount = 11;
    if (number != 2)
        e.answer = QStringLiteral("1%1").arg(number);  // the second one ran out of time
    e.right = number == 1;
    e.points = e.right ? 3 : 0;
    e.tookMs = 4321 + number;
    return e;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

int modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

int rowsIn(const QString& file)
{
    HistoryDatabase db(file);
    return int(HistoryReader(db).exercises().size());
}

QString today() { return QDate::currentDate().toString(Qt::ISODate); }

} // namespace

class HistoryDatabaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newFileIsPrivateInWalMode();
    void olderFileIsMadePrivate();
    void storedExercisesReadBack();
    void sameExerciseTwiceIsKeptOnce();
    void upgradesFromTheFirstVersion();
    void newerVersionIsLeftAlone();
    void damagedFileIsMovedAside_data();
    void damagedFileIsMovedAside();
    void damageMetByAQueryMovesTheFileAside();
    void damagedNameIsNeverReused();
    void unusablePlace_data();
    void unusablePlace();
    void lockedPastTheTimeout();
    void lockWaitKeepsItsBounds_data();
    void lockWaitKeepsItsBounds();
    void journalChangeWaitsForAnotherCopy();
    void lockedBeforeTheTablesAreMade();
    void removedChildLeavesNoTrace();
    void fileBesideTheTopTen();
};

void HistoryDatabaseTest::newFileIsPrivateInWalMode()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("Data/kwolte.sqlite");
    HistoryDatabase db(file);
    QCOMPARE(db.store(exercise(1)), HistoryDatabase::Stored::Done);
    QCOMPARE(modeOf(file), 0600);
    QCOMPARE(modeOf(file + "-wal"), 0600);
    QCOMPARE(modeOf(file + "-shm"), 0600);
    QSqlQuery q(db.connection());
    QVERIFY(q.exec("PRAGMA journal_mode") && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
    QCOMPARE(HistorySchema::version(db.connection()), HistorySchema::Current);
}

void HistoryDatabaseTest::olderFileIsMadePrivate()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    QVERIFY(HistoryFixture::write(file, {exercise(1)}));
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
    HistoryDatabase db(file);
    QVERIFY(db.open());
    QCOMPARE(modeOf(file), 0600);
}

void HistoryDatabaseTest::storedExercisesReadBack()
{
    QTemporaryDir tmp;
    HistoryDatabase db(tmp.filePath("kwolte.sqlite"));
    const QList<ExerciseRecord> three = {exercise(1), exercise(2), exercise(3)};
    for (const ExerciseRecord& e : three)
        QCOMPARE(db.store(e), HistoryDatabase::Stored::Done);
    const QList<ExerciseRecord> back = HistoryReader(db).exercises();
    QCOMPARE(back.size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(back.at(i) == three.at(i), qPrintable(QString::number(i)));
    QVERIFY(!back.at(1).answer.has_value());
    QCOMPARE(back.at(0).playedAt.timeSpec(), Qt::UTC);
    // The time is kept as UTC ISO 8601 text, as any database reads it.
    QSqlQuery q(db.connection());
    QVERIFY(q.exec("SELECT played_at, kind, answer IS NULL FROM exercise ORDER BY exercise_no") && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("2026-02-03T16:05:01.000Z"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("letters"));
    QVERIFY(q.next());
    QCOMPARE(q.value(2).toInt(), 1);
}

// An exercise tried again after its first try was stored after all.
void HistoryDatabaseTest::sameExerciseTwiceIsKeptOnce()
{
    QTemporaryDir tmp;
    HistoryDatabase db(tmp.filePath("kwolte.sqlite"));
    QCOMPARE(db.store(exercise(1)), HistoryDatabase::Stored::Done);
    QCOMPARE(db.store(exercise(1)), HistoryDatabase::Stored::Done);
    QCOMPARE(HistoryReader(db).exercises().size(), 1);
}

// A file of the first version, with an exercise in it as that version wrote it.
void HistoryDatabaseTest::upgradesFromTheFirstVersion()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    {
        QSqlDatabase v1 = QSqlDatabase::addDatabase("QSQLITE", "v1");
        v1.setDatabaseName(file);
        QVERIFY(v1.open());
        QVERIFY(HistorySchema::upgrade(v1, 1));
        QSqlQuery q(v1);
        QVERIFY(q.exec("INSERT INTO exercise VALUES ('oud', 1, 'Oud', '2025-12-01T15:00:00.000Z', 'digits', 25, 0,"
                       " '4', 3, '3', 1, 1, 2500)"));
        QCOMPARE(HistorySchema::version(v1), 1);
        v1.close();
    }
    QSqlDatabase::removeDatabase("v1");

    HistoryDatabase db(file);
    QVERIFY(db.open());
    QCOMPARE(HistorySchema::version(db.connection()), 3);
    QVERIFY(db.connection().record("exercise").count() == 16);
    QSqlQuery q(db.connection());
    QVERIFY(q.exec("SELECT name FROM sqlite_master WHERE type = 'index' AND name = 'exercise_by_child'") && q.next());
    // What was played before there were classes is nobody's to send.
    QVERIFY(q.exec("SELECT sent, class FROM exercise") && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QVERIFY(q.isNull(1));
    const QList<ExerciseRecord> kept = HistoryReader(db).exercises();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().child, QStringLiteral("Oud"));
    QCOMPARE(kept.first().tookMs, 2500);
}

// A later program may have added to the file: it is used as it is.
void HistoryDatabaseTest::newerVersionIsLeftAlone()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    {
        HistoryDatabase db(file);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db.connection()).exec("UPDATE kwolte_schema SET version = 7"));
    }
    HistoryDatabase db(file);
    QCOMPARE(db.store(exercise(1)), HistoryDatabase::Stored::Done);
    QCOMPARE(HistorySchema::version(db.connection()), 7);
}

void HistoryDatabaseTest::damagedFileIsMovedAside_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("withJournal");
    QTest::newRow("not a database at all") << "not-a-database.sqlite" << false;
    QTest::newRow("the header spoilt") << "header-damaged.sqlite" << false;
    QTest::newRow("a page garbled") << "page-garbled.sqlite" << false;
    QTest::newRow("cut short") << "truncated.sqlite" << false;
    QTest::newRow("a page garbled, with its journal beside it") << "page-garbled.sqlite" << true;
    QTest::newRow("an index page garbled") << "index-garbled.sqlite" << false;
}

// The child plays on: the damaged file is kept aside whole, byte for byte,
// with its journal; a new one takes the exercise; it is said once.
void HistoryDatabaseTest::damagedFileIsMovedAside()
{
    QFETCH(QString, fixture);
    QFETCH(bool, withJournal);
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    const QString source = QStringLiteral(KWOLTE_SOURCE_DIR "/tests/history/fixtures/") + fixture;
    QVERIFY(QFile::copy(source, file));
    const QByteArray journal = "not a journal either";
    if (withJournal) {
        QFile wal(file + "-wal");
        QVERIFY(wal.open(QIODevice::WriteOnly) && wal.write(journal) == journal.size());
    }

    HistoryDatabase db(file);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kwolte: de speelgeschiedenis .* was beschadigd; opzij gezet "
                                                          "als .*kwolte.sqlite.damaged-" + today() + " en een nieuwe begonnen"));
    QCOMPARE(db.store(exercise(1)), HistoryDatabase::Stored::Done);

    const QString aside = file + ".damaged-" + today();
    QCOMPARE(bytesOf(aside), bytesOf(source));
    if (withJournal)
        QCOMPARE(bytesOf(aside + "-wal"), journal);
    QCOMPARE(modeOf(file), 0600);
    QCOMPARE(HistoryReader(db).exercises().size(), 1);

    QTest::failOnWarning(QRegularExpression("speelgeschiedenis"));
    QCOMPARE(db.store(exercise(2)), HistoryDatabase::Stored::Done);
    QCOMPARE(rowsIn(file), 2);
}

// The parents' window opens without reading every page; the damage its query
// meets sends the file aside all the same, and the window finds nothing.
void HistoryDatabaseTest::damageMetByAQueryMovesTheFileAside()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    QVERIFY(QFile::copy(QStringLiteral(KWOLTE_SOURCE_DIR "/tests/history/fixtures/index-garbled.sqlite"), file));
    HistoryDatabase db(file, HistoryDatabase::BusyTimeoutMs, HistoryDatabase::CheckAtOpen::No);
    QVERIFY(db.open());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("was beschadigd; opzij gezet als .*damaged-" + today()));
    QCOMPARE(HistoryReader(db).children().size(), 0);
    QVERIFY(QFileInfo::exists(file + ".damaged-" + today()));
    QCOMPARE(db.store(exercise(1)), HistoryDatabase::Stored::Done);
    QCOMPARE(HistoryReader(db).children().size(), 1);
}

void HistoryDatabaseTest::damagedNameIsNeverReused()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    const QDate day(2026, 3, 4);
    QCOMPARE(HistoryDatabase::damagedName(file, day), file + ".damaged-2026-03-04");
    QFile(file + ".damaged-2026-03-04").open(QIODevice::WriteOnly);
    QFile(file + ".damaged-2026-03-04-2-wal").open(QIODevice::WriteOnly);
    QCOMPARE(HistoryDatabase::damagedName(file, day), file + ".damaged-2026-03-04-3");
}

void HistoryDatabaseTest::unusablePlace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("the folder is a file") << "folder is a file";
    QTest::newRow("the name is a folder") << "folder";
    QTest::newRow("the name is a link") << "link";
    QTest::newRow("the name is a FIFO") << "fifo";
    QTest::newRow("its journal is a link") << "journal link";
}

// Nothing stops or blocks: the exercise is not stored, it is said once, and
// whatever lies there is left alone.
void HistoryDatabaseTest::unusablePlace()
{
    QFETCH(QString, kind);
    QTemporaryDir tmp;
    QString file = tmp.filePath("kwolte.sqlite");
    const QString elsewhere = tmp.filePath("elsewhere");
    QVERIFY(QFile(elsewhere).open(QIODevice::WriteOnly));
    if (kind == "folder is a file") {
        QVERIFY(QFile(tmp.filePath("Data")).open(QIODevice::WriteOnly));
        file = tmp.filePath("Data/kwolte.sqlite");
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(file));
    } else if (kind == "link") {
        QVERIFY(QFile::link(elsewhere, file));
    } else if (kind == "fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    } else if (kind == "journal link") {
        QVERIFY(QFile::link(elsewhere, file + "-wal"));
    }

    HistoryDatabase db(file);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kwolte: de speelgeschiedenis .* kan niet gebruikt worden"));
    QCOMPARE(db.store(exercise(1)), HistoryDatabase::Stored::Retry);
    QTest::failOnWarning(QRegularExpression("speelgeschiedenis"));
    QCOMPARE(db.store(exercise(2)), HistoryDatabase::Stored::Retry);
    QCOMPARE(bytesOf(elsewhere), QByteArray());
    QVERIFY(QDir(tmp.path()).entryList({"*.damaged-*"}, QDir::AllEntries | QDir::System).isEmpty());
}

// Another copy of the program holds the file past the busy timeout: not
// stored now, said once, stored at the next try.
void HistoryDatabaseTest::lockedPastTheTimeout()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    HistoryDatabase other(file);
    QCOMPARE(other.store(exercise(1)), HistoryDatabase::Stored::Done);
    QSqlDatabase holder = other.connection();
    QVERIFY(holder.transaction());
    QVERIFY(QSqlQuery(holder).exec("DELETE FROM exercise"));  // holds the write lock

    HistoryDatabase db(file, 100);
    QVERIFY(db.open());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kwolte: de speelgeschiedenis .* bleef bezet"));
    QCOMPARE(db.store(exercise(2)), HistoryDatabase::Stored::Retry);
    QTest::failOnWarning(QRegularExpression("speelgeschiedenis"));
    QCOMPARE(db.store(exercise(3)), HistoryDatabase::Stored::Retry);
    QVERIFY(holder.rollback());
    QCOMPARE(db.store(exercise(2)), HistoryDatabase::Stored::Done);
    QCOMPARE(HistoryReader(db).exercises().size(), 2);
}

// How long a store waits for another copy's lock: the busy timeout, or the
// deadline the end set, whichever comes first. Both are promises: the game's
// end counts on the deadline, and another copy's save takes far less than
// the timeout.
void HistoryDatabaseTest::lockWaitKeepsItsBounds_data()
{
    QTest::addColumn<int>("deadlineMs");  // from the store; -1: none
    QTest::addColumn<int>("atLeastMs");
    QTest::addColumn<int>("belowMs");
    // Below SQLite's own 5 s, which takes over when ours is not set.
    QTest::newRow("no deadline: the busy timeout of 3 s") << -1 << 2500 << 4500;
    QTest::newRow("a deadline before the timeout") << 600 << 500 << 2500;
    QTest::newRow("a deadline already past") << 0 << 0 << 500;
}

void HistoryDatabaseTest::lockWaitKeepsItsBounds()
{
    QFETCH(int, deadlineMs);
    QFETCH(int, atLeastMs);
    QFETCH(int, belowMs);
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    HistoryDatabase other(file);
    QCOMPARE(other.store(exercise(1)), HistoryDatabase::Stored::Done);
    QSqlDatabase holder = other.connection();
    QVERIFY(holder.transaction());
    QVERIFY(QSqlQuery(holder).exec("DELETE FROM exercise"));

    HistoryDatabase db(file);
    QVERIFY(db.open());
    std::atomic<qint64> deadline{HistoryDatabase::steadyMs() + deadlineMs};
    if (deadlineMs >= 0)
        db.setDeadline(&deadline);
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kwolte: de speelgeschiedenis .* bleef bezet"));
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(db.store(exercise(2)), HistoryDatabase::Stored::Retry);
    const qint64 took = waited.elapsed();
    QVERIFY2(took >= atLeastMs && took < belowMs, qPrintable(QStringLiteral("%1 ms").arg(took)));
    QVERIFY(holder.rollback());
}

// Another program holds a new file before our tables are in it: the open
// fails as busy, once, quietly for Qt (no query of ours is left using the
// connection it removes), and succeeds once the file is free.
void HistoryDatabaseTest::lockedBeforeTheTablesAreMade()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
        holder.setDatabaseName(file);
        QVERIFY(holder.open());
        QSqlQuery q(holder);
        QVERIFY(q.exec("PRAGMA journal_mode=WAL") && q.exec("BEGIN IMMEDIATE"));

        HistoryDatabase db(file, 100);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kwolte: de speelgeschiedenis .* bleef bezet"));
        QTest::failOnWarning(QRegularExpression("still in use"));
        QCOMPARE(db.store(exercise(1)), HistoryDatabase::Stored::Retry);
        QVERIFY(q.exec("ROLLBACK"));
        QCOMPARE(db.store(exercise(1)), HistoryDatabase::Stored::Done);
        q = QSqlQuery();
        holder.close();
    }
    QSqlDatabase::removeDatabase("holder");
    QCOMPARE(rowsIn(file), 1);
}

// Another copy is writing the file in the rollback journal, as a copy that
// has just made it does while it turns it to WAL (it writes the first page
// then). Turning the journal to WAL here needs the write lock after a read,
// and SQLite takes that one without asking the busy handler: it is waited for
// all the same, not failed at once (two copies starting together on a new
// file failed so now and then).
void HistoryDatabaseTest::journalChangeWaitsForAnotherCopy()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    {
        QSqlDatabase first = QSqlDatabase::addDatabase("QSQLITE", "first");
        first.setDatabaseName(file);
        QVERIFY(first.open());
        QVERIFY(QSqlQuery(first).exec("CREATE TABLE other (x INTEGER)"));
        first.close();
    }
    QSqlDatabase::removeDatabase("first");

    std::mutex mutex;
    std::condition_variable changed;
    bool writing = false;
    bool readerOk = false;
    // A connection belongs to the thread that made it.
    std::thread reader([&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reader");
            db.setDatabaseName(file);
            QSqlQuery q(db);
            const bool ok = db.open() && q.exec("BEGIN") && q.exec("INSERT INTO other VALUES (1)");
            {
                std::lock_guard<std::mutex> lock(mutex);
                writing = true;
                readerOk = ok;
            }
            changed.notify_all();
            QThread::msleep(300);
            q.exec("COMMIT");
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase("reader");
    });
    const auto join = qScopeGuard([&reader] { reader.join(); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return writing; });
    }
    QVERIFY(readerOk);

    QTest::failOnWarning(QRegularExpression("."));
    HistoryDatabase db(file);
    QCOMPARE(db.store(exercise(1)), HistoryDatabase::Stored::Done);
    QSqlQuery q(db.connection());
    QVERIFY(q.exec("PRAGMA journal_mode") && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
}

// The name is gone from the database and from its files, not only from the
// answers to a query; the other children stay.
void HistoryDatabaseTest::removedChildLeavesNoTrace()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    QVERIFY(HistoryFixture::write(file, HistoryFixture::threeChildren()));
    HistoryDatabase db(file);
    QVERIFY(db.open());
    QVERIFY(bytesOf(file).contains("Anna") || bytesOf(file + "-wal").contains("Anna"));
    QVERIFY(db.removeChild("Anna"));
    const QList<HistoryReader::Child> left = HistoryReader(db).children();
    QCOMPARE(left.size(), 2);
    QCOMPARE(left.at(0).name, QStringLiteral("Bram"));
    QCOMPARE(HistoryReader(db).summary("Bram").exercises, 40);
    QVERIFY(!bytesOf(file).contains("Anna"));
    QVERIFY(!bytesOf(file + "-wal").contains("Anna"));
}

void HistoryDatabaseTest::fileBesideTheTopTen()
{
    QCOMPARE(HistoryDatabase::fileBeside("/opt/kwolte/Data/scores1.dat"), QStringLiteral("/opt/kwolte/Data/kwolte.sqlite"));
    QCOMPARE(HistoryDatabase::fileBeside("/home/a/.local/share/kwolte/scores1.dat"),
             QStringLiteral("/home/a/.local/share/kwolte/kwolte.sqlite"));
}

QTEST_GUILESS_MAIN(HistoryDatabaseTest)
#include "tst_historydatabase.moc"

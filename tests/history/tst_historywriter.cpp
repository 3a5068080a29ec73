#include "ExerciseBuilder.h"
#include "HistoryDatabase.h"
#include "HistoryReader.h"
#include "HistoryWriter.h"
#include "PendingExercises.h"

#include <QSqlQuery>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kwolte;

namespace {

ExerciseRecord exercise(int number)
{
    ExerciseRecord e = rightExercise(QStringLiteral("Lot"), QStringLiteral("reeks-1"), number,
                                     QDateTime(QDate(2026, 2, 3), QTime(16, 5, number), Qt::UTC));
    e.tookMs = 1000 * number;
    return e;
}

QList<int> numbersIn(const QString& file)
{
    HistoryDatabase db(file);
    QList<int> numbers;
    for (const ExerciseRecord& e : HistoryReader(db).exercises())
        numbers << e.number;
    return numbers;
}

int modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QList<int> oneTo(int n)
{
    QList<int> numbers;
    for (int i = 1; i <= n; ++i)
        numbers << i;
    return numbers;
}

QList<ExerciseRecord> exercises(int from, int to)
{
    QList<ExerciseRecord> list;
    for (int i = from; i <= to; ++i)
        list << exercise(i);
    return list;
}

// Another program holds the history's write lock for as long as it lives,
// as one inside a long transaction would.
class LockHolder {
public:
    explicit LockHolder(const QString& file) : m_db(file)
    {
        m_held = m_db.open() && m_db.connection().transaction() &&
                 QSqlQuery(m_db.connection()).exec("DELETE FROM exercise WHERE 0 = 1");
    }
    ~LockHolder() { release(); }
    bool held() const { return m_held; }
    void release()
    {
        if (m_held)
            m_db.connection().rollback();
        m_held = false;
    }

private:
    HistoryDatabase m_db;
    bool m_held = false;
};

} // namespace

class HistoryWriterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storesInTheOrderPlayed();
    void nothingHappensBeforeTheFirstExercise();
    void lockedExercisesWaitForTheNextOne();
    void theEndStoresWhatWaits();
    void theEndUnderALockKeepsEverything_data();
    void theEndUnderALockKeepsEverything();
    void recordedAfterTheEndBeganIsKept();
    void theNextStartStoresWhatWasPending();
    void pendingExercisesAreStoredOnce();
    void aClassExerciseKeepsItsIdThroughAPendingFile();
    void oddPendingFiles_data();
    void oddPendingFiles();
    void tooManyWaitingGoToAPendingFile();
};

void HistoryWriterTest::storesInTheOrderPlayed()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("Data/kwolte.sqlite");
    HistoryWriter writer(file);
    for (int i = 1; i <= 10; ++i)
        writer.record(exercise(i));
    writer.waitUntilTried();
    QCOMPARE(numbersIn(file), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// Opening the database is the thread's business, and only once there is
// something to keep: a game nobody played leaves no file.
void HistoryWriterTest::nothingHappensBeforeTheFirstExercise()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("Data/kwolte.sqlite");
    {
        HistoryWriter writer(file);
        writer.waitUntilTried();
    }
    QVERIFY(!QFileInfo::exists(tmp.filePath("Data")));
}

// Another copy of the program holds the file: what could not be stored is
// tried again with the next exercise, in order.
void HistoryWriterTest::lockedExercisesWaitForTheNextOne()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    HistoryDatabase other(file);
    QVERIFY(other.open());
    QSqlDatabase holder = other.connection();
    QVERIFY(holder.transaction());
    QVERIFY(QSqlQuery(holder).exec("DELETE FROM exercise"));

    HistoryWriter writer(file, 100);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bleef bezet"));
    writer.record(exercise(1));
    writer.record(exercise(2));
    writer.waitUntilTried();
    QVERIFY(holder.rollback());
    QCOMPARE(numbersIn(file), QList<int>());
    writer.record(exercise(3));
    writer.waitUntilTried();
    QCOMPARE(numbersIn(file), QList<int>({1, 2, 3}));
}

void HistoryWriterTest::theEndStoresWhatWaits()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    {
        HistoryWriter writer(file);
        for (int i = 1; i <= 5; ++i)
            writer.record(exercise(i));
    }
    QCOMPARE(numbersIn(file), QList<int>({1, 2, 3, 4, 5}));
}

// Another program holds the file for longer than the end may take: the end
// keeps its bound, far below the busy timeout, and every exercise is either
// stored or waits in a private pending file beside the history. The end uses
// its time: the other copy may let go meanwhile.
void HistoryWriterTest::theEndUnderALockKeepsEverything_data()
{
    QTest::addColumn<int>("endBoundMs");  // -1: the program's own
    QTest::addColumn<int>("atLeastMs");
    QTest::addColumn<int>("belowMs");
    QTest::newRow("a bound of 0.3 s") << 300 << 250 << 2500;
    // The watchdog of the end signals gives the whole end 5 s, the top ten's included.
    QTest::newRow("the program's bound of 1.5 s") << -1 << 1300 << 3500;
}

void HistoryWriterTest::theEndUnderALockKeepsEverything()
{
    QFETCH(int, endBoundMs);
    QFETCH(int, atLeastMs);
    QFETCH(int, belowMs);
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    LockHolder other(file);
    QVERIFY(other.held());
    QElapsedTimer ended;
    {
        HistoryWriter writer(file, 20000, endBoundMs < 0 ? HistoryWriter::EndBoundMs : endBoundMs);
        for (int i = 1; i <= 5; ++i)
            writer.record(exercise(i));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bij het afsluiten niet te gebruiken; 5 oefening\\(en\\) "
                                                              "wachten in .*kwolte.sqlite.pending-.* en worden bij de "
                                                              "volgende start bewaard"));
        ended.start();
    }
    const qint64 took = ended.elapsed();
    QVERIFY2(took >= atLeastMs && took < belowMs, qPrintable(QStringLiteral("%1 ms").arg(took)));
    const QStringList pending = PendingExercises::find(file);
    QCOMPARE(pending.size(), 1);
    QCOMPARE(modeOf(pending.first()), 0600);
    QList<ExerciseRecord> kept;
    QString why;
    QCOMPARE(PendingExercises::read(pending.first(), &kept, &why), PendingExercises::Read::Ok);
    QCOMPARE(kept, exercises(1, 5));
    QCOMPARE(QDir(tmp.path()).entryList({"*.writing"}, QDir::Files), QStringList());
}

void HistoryWriterTest::recordedAfterTheEndBeganIsKept()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    LockHolder other(file);
    QVERIFY(other.held());
    {
        HistoryWriter writer(file, 20000, 200);
        writer.record(exercise(1));
        writer.finish();
        QTest::qWait(400);  // past the bound
        writer.record(exercise(2));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("2 oefening\\(en\\) wachten in"));
    }
    other.release();
    {
        HistoryWriter start(file);
        start.waitUntilTried();
    }
    QCOMPARE(numbersIn(file), QList<int>({1, 2}));
}

// The start after a locked end stores what waited, once, off the caller's
// thread, and removes the pending file.
void HistoryWriterTest::theNextStartStoresWhatWasPending()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    {
        LockHolder other(file);
        QVERIFY(other.held());
        HistoryWriter writer(file, 20000, 200);
        for (int i = 1; i <= 3; ++i)
            writer.record(exercise(i));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("3 oefening\\(en\\) wachten in"));
    }
    QCOMPARE(PendingExercises::find(file).size(), 1);
    QTest::failOnWarning(QRegularExpression("."));
    {
        HistoryWriter start(file);
        start.waitUntilTried();
        QCOMPARE(numbersIn(file), QList<int>({1, 2, 3}));
        QCOMPARE(PendingExercises::find(file), QStringList());
        start.record(exercise(4));
    }
    QCOMPARE(numbersIn(file), QList<int>({1, 2, 3, 4}));
}

// What waited in a pending file is still for the class, under the id it was judged with.
void HistoryWriterTest::aClassExerciseKeepsItsIdThroughAPendingFile()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    QList<ExerciseRecord> played = exercises(1, 2);
    played[0].id = QStringLiteral("0b5c8f0e-2f1a-4e4e-9d3b-6a1f00000001");
    played[0].klass = QStringLiteral("1A");
    {
        LockHolder other(file);
        QVERIFY(other.held());
        HistoryWriter writer(file, 20000, 200);
        for (const ExerciseRecord& e : played)
            writer.record(e);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("2 oefening\\(en\\) wachten in"));
    }
    {
        HistoryWriter start(file);
        start.waitUntilTried();
    }
    HistoryDatabase db(file);
    QVERIFY(db.open());
    QSqlQuery q(db.connection());
    QVERIFY(q.exec("SELECT exercise_no, exercise_id, coalesce(class, '-'), sent FROM exercise ORDER BY exercise_no"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString().isEmpty() ? "-" : "id",
                                                   q.value(2).toString(), q.value(3).toString());
    QCOMPARE(rows, QStringList({"1 id 1A 0", "2 id - 1"}));
    QVERIFY(q.exec("SELECT exercise_id FROM exercise WHERE exercise_no = 1") && q.next());
    QCOMPARE(q.value(0).toString(), played[0].id);
}

// A start that stored some of a pending file and ended before removing it
// (killed, the power gone): the next one stores the rest, each exercise once.
// Two pending files holding the same exercise store it once too.
void HistoryWriterTest::pendingExercisesAreStoredOnce()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    QString why;
    QVERIFY(!PendingExercises::write(file, exercises(1, 5), &why).isEmpty());
    QVERIFY(!PendingExercises::write(file, exercises(4, 6), &why).isEmpty());
    {
        HistoryDatabase db(file);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(db.store(exercise(i)), HistoryDatabase::Stored::Done);
    }
    {
        HistoryWriter start(file);
        start.waitUntilTried();
    }
    QCOMPARE(numbersIn(file), oneTo(6));
    QCOMPARE(PendingExercises::find(file), QStringList());
}

void HistoryWriterTest::oddPendingFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<bool>("setAside");
    QTest::newRow("a FIFO") << "fifo" << "is geen wachtbestand .*geen gewoon bestand.*blijft liggen" << false;
    QTest::newRow("a link to a pending file") << "link" << "is geen wachtbestand .*geen gewoon bestand.*blijft liggen" << false;
    QTest::newRow("a folder") << "folder" << "is geen wachtbestand .*blijft liggen" << false;
    QTest::newRow("garbage") << "garbage" << "onleesbaar \\(geen JSON.*opzij gezet als .*unreadable" << true;
    QTest::newRow("cut short") << "cut" << "onleesbaar \\(geen JSON.*opzij gezet als" << true;
    QTest::newRow("JSON of another shape") << "shape" << "onleesbaar \\(geen lijst van wachtende oefeningen" << true;
    QTest::newRow("an exercise without its series") << "no series" << "onleesbaar \\(oefening 1 is onleesbaar" << true;
    QTest::newRow("larger than any we write") << "large" << "onleesbaar \\(te groot" << true;
}

// A pending file is only ever read as ours: one that is not never blocks the
// start, never stops a good one beside it from being stored, and is said once.
void HistoryWriterTest::oddPendingFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, warning);
    QFETCH(bool, setAside);
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    QString why;
    const QString good = PendingExercises::write(file, exercises(1, 2), &why);
    QVERIFY(!good.isEmpty());
    const QString odd = file + ".pending-1-1-1";
    const QByteArray path = QFile::encodeName(odd);
    const QString elsewhere = tmp.filePath("elsewhere");
    QByteArray bytes;
    if (kind == "fifo") {
        QVERIFY(::mkfifo(path.constData(), 0600) == 0);
    } else if (kind == "link") {
        QVERIFY(QFile::copy(good, elsewhere));
        QVERIFY(QFile::link(elsewhere, odd));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(odd));
    } else {
        QByteArray whole = PendingExercises::encode({exercise(7), exercise(8)});
        if (kind == "garbage")
            bytes = QByteArray("\x00\xff\xfe garbage \n\x01", 14);  // a NUL first: the length given
        else if (kind == "cut")
            bytes = whole.left(whole.size() / 2);
        else if (kind == "shape")
            bytes = "{\"format\": \"something else\", \"exercises\": 3}";
        else if (kind == "no series")
            bytes = whole.replace("\"series\": \"reeks-1\",", "").replace("reeks-1", "x");
        QFile f(odd);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == "large")
            QVERIFY(f.resize(PendingExercises::MaxFileBytes + 1));
        else
            QVERIFY(f.write(bytes) == bytes.size());
    }

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QTest::failOnWarning(QRegularExpression("."));
    {
        HistoryWriter start(file);
        start.waitUntilTried();
        // Said once, however often the folder is looked at.
        start.record(exercise(3));
        start.waitUntilTried();
    }
    QCOMPARE(numbersIn(file), QList<int>({1, 2, 3}));
    QVERIFY(!QFileInfo::exists(good));
    struct stat st;
    QCOMPARE(::lstat(path.constData(), &st) == 0, !setAside);
    QCOMPARE(QFileInfo::exists(odd + ".unreadable"), setAside);
    if (kind == "link")
        QVERIFY(QFileInfo::exists(elsewhere));
}

// With the history held for hours, what waits goes to a pending file instead
// of growing without end or being dropped; once the history is free again,
// all of it comes back and is stored, once.
void HistoryWriterTest::tooManyWaitingGoToAPendingFile()
{
    constexpr int Many = HistoryWriter::MaxQueued + 5;
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    LockHolder other(file);
    QVERIFY(other.held());
    HistoryWriter writer(file, 1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bleef bezet"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("blijft bezet; de 100[0-9] oefeningen die wachtten, staan nu "
                                                          "in .*pending-.* en worden bewaard zodra het kan"));
    for (int i = 1; i <= Many; ++i) {
        ExerciseRecord e = exercise(1);
        e.number = i;
        writer.record(e);
        if (i % 100 == 0)
            writer.waitUntilTried();
    }
    writer.waitUntilTried();
    QCOMPARE(PendingExercises::find(file).size(), 1);
    QCOMPARE(numbersIn(file), QList<int>());
    other.release();
    ExerciseRecord last = exercise(1);
    last.number = Many + 1;
    writer.record(last);
    writer.waitUntilTried();
    QCOMPARE(numbersIn(file), oneTo(Many + 1));
    QCOMPARE(PendingExercises::find(file), QStringList());
}

QTEST_GUILESS_MAIN(HistoryWriterTest)
#include "tst_historywriter.moc"

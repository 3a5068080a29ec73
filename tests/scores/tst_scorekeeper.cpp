#include "FileLock.h"
#include "PendingChecks.h"
#include "ScoreKeeper.h"
#include "ScoreStore.h"
#include "StartEnvironment.h"

#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace kwolte;

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(KWOLTE_SOURCE_DIR "/tests/scores/fixtures/") + name;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// "X:20:1 Ann:3:1" as the file holds it: one line per entry, then empty slots;
// in Windows-1252, or in UTF-8 with a byte-order mark.
QByteArray fileOf(const QString& entries, bool utf8 = false)
{
    QByteArray out = utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    int lines = 0;
    for (const QString& e : entries.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList f = e.split(u':');
        out += '"' + (utf8 ? f[0].toUtf8() : f[0].toLatin1()) + "\"," + f[1].toLatin1() + ',' + f[2].toLatin1() +
               "\r\n";
        ++lines;
    }
    for (; lines < 10; ++lines)
        out += "\"\",0,0\r\n";
    return out;
}

// A program folder of its own; the user's folder is never needed here.
struct Program {
    QTemporaryDir tmp;
    QString file() const { return tmp.filePath(QStringLiteral("Data/scores1.dat")); }
    ScoreStore store{AppPaths{tmp.path(), tmp.path()}, tmp.filePath(QStringLiteral("user"))};
};

const QString Before = QStringLiteral("X:20:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1");

} // namespace

class ScoreKeeperTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void series_data();
    void series();
    void damagedFile_data();
    void damagedFile();
    void unchangedScoreStillSaves();
    void busyLockKeepsChecksWaiting();
    void finishSavesWaitingCheck();
    void lockWaitsKeepTheirBounds_data();
    void lockWaitsKeepTheirBounds();
    void unusableLockFile_data();
    void unusableLockFile();
    void rewriteKeepsTheNames_data();
    void rewriteKeepsTheNames();
    void unreadableTopTenIsNeverOverwritten_data();
    void unreadableTopTenIsNeverOverwritten();
    void failedSaveKeepsTheChecks();
    void keptChecksGoInOnce_data();
    void keptChecksGoInOnce();
    void keptChecksOfTwoRuns();
    void emptyingDropsKeptChecks();
    void foreignPendingFileIsLeftAlone_data();
    void foreignPendingFileIsLeftAlone();
};

// Each step is "<copy> start" or "<copy> <name> <score> <level> | <file after the check>".
// A copy is one running program with its own keeper; all share one file.
void ScoreKeeperTest::series_data()
{
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("two players, two series each, one after the other") << QStringList{
        "A start",
        "A Ann 0 1 | X:20:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "A Ann 3 1 | X:20:1 Y:15:2 Z:9:1 W:6:2 V:4:1 Ann:3:1 U:2:2 T:1:1",
        "A Ann 3 1 | X:20:1 Y:15:2 Z:9:1 W:6:2 V:4:1 Ann:3:1 U:2:2 T:1:1",
        "A Ann 6 1 | X:20:1 Y:15:2 Z:9:1 W:6:2 Ann:6:1 V:4:1 U:2:2 T:1:1",
        "A Ann 9 1 | X:20:1 Y:15:2 Z:9:1 Ann:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "A Ann 9 1 | X:20:1 Y:15:2 Z:9:1 Ann:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "A Ann 12 1 | X:20:1 Y:15:2 Ann:12:1 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "A Ann 12 1 | X:20:1 Y:15:2 Ann:12:1 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "A Ann 14 1 | X:20:1 Y:15:2 Ann:14:1 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "A Ann 16 1 | X:20:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        // "Nog eens": a new entry of its own, the first series' 16 stays.
        "A start",
        "A Ann 2 1 | X:20:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2 Ann:2:1 T:1:1",
        "A Ann 4 1 | X:20:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 Ann:4:1 U:2:2 T:1:1",
        "A Ann 4 1 | X:20:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 Ann:4:1 U:2:2 T:1:1",
        "A Ann 7 1 | X:20:1 Ann:16:1 Y:15:2 Z:9:1 Ann:7:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "A Ann 10 1 | X:20:1 Ann:16:1 Y:15:2 Ann:10:1 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "A Ann 13 1 | X:20:1 Ann:16:1 Y:15:2 Ann:13:1 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        // Level with the first series: below it, and the move takes this
        // series' own entry, not the identical one above.
        "A Ann 16 1 | X:20:1 Ann:16:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "A Ann 16 1 | X:20:1 Ann:16:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "A Ann 18 1 | X:20:1 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "A Ann 18 1 | X:20:1 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "B start",
        "B Bo 1 2 | X:20:1 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1 Bo:1:2",
        // A full table: moving up drops nobody.
        "B Bo 3 2 | X:20:1 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 Bo:3:2 U:2:2 T:1:1",
        "B Bo 5 2 | X:20:1 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 Bo:5:2 V:4:1 U:2:2 T:1:1",
        "B Bo 5 2 | X:20:1 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 Bo:5:2 V:4:1 U:2:2 T:1:1",
        "B Bo 8 2 | X:20:1 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 Bo:8:2 W:6:2 V:4:1 U:2:2 T:1:1",
        "B Bo 11 2 | X:20:1 Ann:18:1 Ann:16:1 Y:15:2 Bo:11:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "B Bo 11 2 | X:20:1 Ann:18:1 Ann:16:1 Y:15:2 Bo:11:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "B Bo 14 2 | X:20:1 Ann:18:1 Ann:16:1 Y:15:2 Bo:14:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "B Bo 17 2 | X:20:1 Ann:18:1 Bo:17:2 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "B Bo 19 2 | X:20:1 Bo:19:2 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "B start",
        "B Bo 0 2 | X:20:1 Bo:19:2 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        "B Bo 1 2 | X:20:1 Bo:19:2 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1",
        // Entering a full table outranks slot 10, nothing else.
        "B Bo 3 2 | X:20:1 Bo:19:2 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 Bo:3:2 U:2:2",
        "B Bo 3 2 | X:20:1 Bo:19:2 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 Bo:3:2 U:2:2",
        "B Bo 6 2 | X:20:1 Bo:19:2 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 W:6:2 Bo:6:2 V:4:1 U:2:2",
        "B Bo 9 2 | X:20:1 Bo:19:2 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 Bo:9:2 W:6:2 V:4:1 U:2:2",
        "B Bo 9 2 | X:20:1 Bo:19:2 Ann:18:1 Ann:16:1 Y:15:2 Z:9:1 Bo:9:2 W:6:2 V:4:1 U:2:2",
        "B Bo 12 2 | X:20:1 Bo:19:2 Ann:18:1 Ann:16:1 Y:15:2 Bo:12:2 Z:9:1 W:6:2 V:4:1 U:2:2",
        "B Bo 15 2 | X:20:1 Bo:19:2 Ann:18:1 Ann:16:1 Y:15:2 Bo:15:2 Z:9:1 W:6:2 V:4:1 U:2:2",
        "B Bo 17 2 | X:20:1 Bo:19:2 Ann:18:1 Bo:17:2 Ann:16:1 Y:15:2 Z:9:1 W:6:2 V:4:1 U:2:2",
    };

    QTest::newRow("two copies of the program at the same time") << QStringList{
        "A start",
        "B start",
        "A Ann 3 1 | X:20:1 Y:15:2 Z:9:1 W:6:2 V:4:1 Ann:3:1 U:2:2 T:1:1",
        "B Bo 3 2 | X:20:1 Y:15:2 Z:9:1 W:6:2 V:4:1 Ann:3:1 Bo:3:2 U:2:2 T:1:1",
        "A Ann 6 1 | X:20:1 Y:15:2 Z:9:1 W:6:2 Ann:6:1 V:4:1 Bo:3:2 U:2:2 T:1:1",
        "B Bo 6 2 | X:20:1 Y:15:2 Z:9:1 W:6:2 Ann:6:1 Bo:6:2 V:4:1 U:2:2 T:1:1",
        "A Ann 6 1 | X:20:1 Y:15:2 Z:9:1 W:6:2 Ann:6:1 Bo:6:2 V:4:1 U:2:2 T:1:1",
        // Bo's move shifts Ann's entry down one slot; A still finds it.
        "B Bo 8 2 | X:20:1 Y:15:2 Z:9:1 Bo:8:2 W:6:2 Ann:6:1 V:4:1 U:2:2 T:1:1",
        "A Ann 9 1 | X:20:1 Y:15:2 Z:9:1 Ann:9:1 Bo:8:2 W:6:2 V:4:1 U:2:2 T:1:1",
        "A start",
        "A Ann 1 1 | X:20:1 Y:15:2 Z:9:1 Ann:9:1 Bo:8:2 W:6:2 V:4:1 U:2:2 T:1:1 Ann:1:1",
        "B Bo 10 2 | X:20:1 Y:15:2 Bo:10:2 Z:9:1 Ann:9:1 W:6:2 V:4:1 U:2:2 T:1:1 Ann:1:1",
        // Bo's new series outranks Ann's 1; Ann's next score enters anew.
        "B start",
        "B Bo 2 2 | X:20:1 Y:15:2 Bo:10:2 Z:9:1 Ann:9:1 W:6:2 V:4:1 U:2:2 Bo:2:2 T:1:1",
        "A Ann 2 1 | X:20:1 Y:15:2 Bo:10:2 Z:9:1 Ann:9:1 W:6:2 V:4:1 U:2:2 Bo:2:2 Ann:2:1",
        "A Ann 3 1 | X:20:1 Y:15:2 Bo:10:2 Z:9:1 Ann:9:1 W:6:2 V:4:1 Ann:3:1 U:2:2 Bo:2:2",
    };

    QTest::newRow("two copies, one name") << QStringList{
        "A start",
        "B start",
        "A Ann 3 1 | X:20:1 Y:15:2 Z:9:1 W:6:2 V:4:1 Ann:3:1 U:2:2 T:1:1",
        "B Ann 3 1 | X:20:1 Y:15:2 Z:9:1 W:6:2 V:4:1 Ann:3:1 Ann:3:1 U:2:2 T:1:1",
        "B Ann 5 1 | X:20:1 Y:15:2 Z:9:1 W:6:2 Ann:5:1 V:4:1 Ann:3:1 U:2:2 T:1:1",
        "A Ann 5 1 | X:20:1 Y:15:2 Z:9:1 W:6:2 Ann:5:1 Ann:5:1 V:4:1 U:2:2 T:1:1",
        "A Ann 7 1 | X:20:1 Y:15:2 Z:9:1 Ann:7:1 W:6:2 Ann:5:1 V:4:1 U:2:2 T:1:1",
        "B Ann 8 1 | X:20:1 Y:15:2 Z:9:1 Ann:8:1 Ann:7:1 W:6:2 V:4:1 U:2:2 T:1:1",
    };
}

void ScoreKeeperTest::series()
{
    QFETCH(QStringList, steps);

    Program program;
    QVERIFY(writeFile(program.file(), fileOf(Before)));
    std::map<QString, std::unique_ptr<ScoreKeeper>> copies;

    for (const QString& step : steps) {
        const QStringList parts = step.split(u'|');
        const QStringList words = parts[0].split(u' ', Qt::SkipEmptyParts);
        auto& keeper = copies[words[0]];
        if (!keeper)
            keeper = std::make_unique<ScoreKeeper>(program.store);
        if (words[1] == QLatin1String("start")) {
            keeper->startSeries();
            continue;
        }
        const QStringList lines = keeper->recordCheck(words[1], words[2].toDouble(), words[3].toInt());
        const QByteArray expected = fileOf(parts[1]);
        QVERIFY2(readFile(program.file()) == expected, qPrintable(step));
        // The list shows the file as just written.
        const QStringList first = parts[1].split(u' ', Qt::SkipEmptyParts).first().split(u':');
        QCOMPARE(lines.size(), 10);
        QVERIFY2(lines[0].startsWith("1. " + first[0] + u' '), qPrintable(lines[0]));
        QVERIFY2(lines[0].endsWith("  " + first[1] + "    " + first[2]), qPrintable(lines[0]));
    }
}

// A damaged file, then one check of "Ann" with 16 points at level 1.
void ScoreKeeperTest::damagedFile_data()
{
    QTest::addColumn<QString>("fixtureName"); // empty: no file at all
    QTest::addColumn<QString>("after");

    const QString nine =
        QStringLiteral("A:30:1 B:25:2 D:20:1 E:18:2 Ann:16:1 F:15:1 G:12:1 H:10:2 I:8:1 J:6:1");
    QTest::newRow("missing") << QString() << "Ann:16:1";
    QTest::newRow("empty") << "empty.dat"
                           << "Ann:16:1";
    QTest::newRow("garbage") << "garbage.dat"
                             << "Ann:16:1";
    QTest::newRow("truncated in a record") << "truncated.dat"
                                           << "A:30:1 B:25:2 Ann:16:1";
    // A record that does not parse takes no slot: kept as an empty slot (0)
    // it sat above the lower scores and 16 went in there.
    QTest::newRow("a score that is not a number") << "damaged-score.dat" << nine;
    QTest::newRow("a level that is not a number") << "damaged-level.dat" << nine;
    QTest::newRow("a score that overflows") << "overflow.dat" << nine;
    QTest::newRow("inf and nan") << "not-finite.dat"
                                 << "A:30:1 B:25:2 Ann:16:1";
    QTest::newRow("a field missing") << "missing-field.dat"
                                     << "A:30:1 B:25:2 Ann:16:1";
    QTest::newRow("a quote never closed") << "quote-not-closed.dat"
                                          << "A:30:1 B:25:2 Ann:16:1";
    QTest::newRow("an exponent from an earlier version") << "exponent.dat"
                                                         << "Big:100000000000000000000:2 A:30:1 Ann:16:1";
    QTest::newRow("Windows-1252") << "windows-1252.dat" << QStringLiteral("Ann:16:1 Zoë:9:1 Bo:3:2");
    // Without the mark the bytes are Windows-1252, as everything the program writes.
    QTest::newRow("UTF-8 without a byte-order mark") << "utf8.dat" << QStringLiteral("Ann:16:1 ZoÃ«:9:1 Bo:3:2");
    // Written back as it came: UTF-8 with the mark.
    QTest::newRow("UTF-8 with a byte-order mark")
        << "utf8-bom.dat" << QStringLiteral("Ann:16:1 Zoë:9:1 Bo:3:2");
    QTest::newRow("ASCII with a byte-order mark") << "utf8-bom-ascii.dat"
                                                  << "Ann:16:1 Ann:9:1 Bo:3:2";
}

void ScoreKeeperTest::damagedFile()
{
    QFETCH(QString, fixtureName);
    QFETCH(QString, after);

    Program program;
    if (!fixtureName.isEmpty())
        QVERIFY(writeFile(program.file(), readFile(fixture(fixtureName))));
    ScoreKeeper keeper(program.store);
    keeper.startSeries();
    keeper.recordCheck(QStringLiteral("Ann"), 16, 1);

    // Written back in order, the damage gone, in the encoding it came in.
    QCOMPARE(readFile(program.file()), fileOf(after, fixtureName.startsWith("utf8-bom")));
}

void ScoreKeeperTest::unchangedScoreStillSaves()
{
    // The file is written at every check, also when nothing changed: one that
    // vanished in between comes back.
    Program program;
    ScoreKeeper keeper(program.store);
    keeper.startSeries();
    keeper.recordCheck(QString(), 2, 1);
    QVERIFY(QFile::remove(program.file()));
    const QStringList lines = keeper.recordCheck(QString(), 2, 1);
    QCOMPARE(readFile(program.file()), fileOf("vriendje:2:1"));
    QCOMPARE(lines.at(0), "1. vriendje" + QString(17, u' ') + "  2    1");
}

// While another copy holds the lock the check neither reads nor writes; it
// waits, across the start of a new series, and goes in with the next check.
void ScoreKeeperTest::busyLockKeepsChecksWaiting()
{
    Program program;
    QVERIFY(writeFile(program.file(), fileOf(Before)));
    ScoreKeeper keeper(program.store, 0);
    keeper.startSeries();
    {
        const FileLock other(program.store.lockFile(), 0);
        QCOMPARE(other.state(), FileLock::State::Held);
        keeper.recordCheck(QStringLiteral("Ann"), 3, 1);
        keeper.recordCheck(QStringLiteral("Ann"), 8, 1);
        QCOMPARE(keeper.waiting(), 2);
        QCOMPARE(readFile(program.file()), fileOf(Before));
        keeper.startSeries();
    }
    const QStringList lines = keeper.recordCheck(QStringLiteral("Ann"), 5, 1);
    QCOMPARE(keeper.waiting(), 0);
    // The first series' entry at its last score, the second's beside it.
    QCOMPARE(readFile(program.file()), fileOf("X:20:1 Y:15:2 Z:9:1 Ann:8:1 W:6:2 Ann:5:1 V:4:1 U:2:2 T:1:1"));
    QVERIFY2(lines.at(3).startsWith("4. Ann"), qPrintable(lines.at(3)));
}

// The last check of a run that found the lock busy is saved at the end.
void ScoreKeeperTest::finishSavesWaitingCheck()
{
    Program program;
    ScoreKeeper keeper(program.store, 0);
    keeper.startSeries();
    {
        const FileLock other(program.store.lockFile(), 0);
        keeper.recordCheck(QStringLiteral("Ann"), 3, 1);
    }
    QVERIFY(!QFileInfo::exists(program.file()));
    QVERIFY(keeper.finish());
    QCOMPARE(readFile(program.file()), fileOf("Ann:3:1"));
    QVERIFY(keeper.finish());  // nothing left to do
}

// How long each step waits for another copy's lock. A check waits briefly
// (another copy's save takes milliseconds, and the game must not stall); the
// end and the emptying of the top ten wait longer, as the last chance and on
// a parent's request.
void ScoreKeeperTest::lockWaitsKeepTheirBounds_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("atLeastMs");
    QTest::addColumn<int>("belowMs");
    QTest::newRow("a check: 0.25 s") << "check" << 200 << 1500;
    QTest::newRow("the end: 2 s") << "finish" << 1800 << 5000;
    QTest::newRow("emptying the top ten: 2 s") << "empty" << 1800 << 5000;
}

void ScoreKeeperTest::lockWaitsKeepTheirBounds()
{
    QFETCH(QString, step);
    QFETCH(int, atLeastMs);
    QFETCH(int, belowMs);
    Program program;
    QVERIFY(writeFile(program.file(), fileOf(Before)));
    ScoreKeeper keeper(program.store);
    keeper.startSeries();
    const FileLock other(program.store.lockFile(), 0);
    QCOMPARE(other.state(), FileLock::State::Held);
    if (step != "check")
        keeper.queue(QStringLiteral("Ann"), 3, 1);
    QElapsedTimer waited;
    waited.start();
    if (step == "check") {
        keeper.recordCheck(QStringLiteral("Ann"), 3, 1);
        QCOMPARE(keeper.waiting(), 1);
    } else if (step == "finish") {
        QVERIFY(keeper.finish());
        QCOMPARE(PendingChecks::find(program.store.activeFile()).size(), std::size_t(1));
    } else {
        QCOMPARE(ScoreKeeper::empty(program.store), ScoreKeeper::Emptied::Busy);
    }
    const qint64 took = waited.elapsed();
    QVERIFY2(took >= atLeastMs && took < belowMs, qPrintable(QStringLiteral("%1 ms").arg(took)));
    QCOMPARE(readFile(program.file()), fileOf(Before));
}

// Whatever stands in the lock file's place, the check is saved as if the copy
// were alone, and the thing is left as it was.
void ScoreKeeperTest::unusableLockFile_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a symbolic link") << "link";
    QTest::newRow("a folder") << "folder";
}

void ScoreKeeperTest::unusableLockFile()
{
    QFETCH(QString, planted);
    Program program;
    const QString lock = program.store.lockFile();
    QVERIFY(QDir().mkpath(QFileInfo(lock).absolutePath()));
    const QString target = program.tmp.filePath(QStringLiteral("target"));
    if (planted == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    else if (planted == "link")
        QVERIFY(QFile::link(target, lock));
    else
        QVERIFY(QDir().mkdir(lock));

    ScoreKeeper keeper(program.store, 0);
    keeper.startSeries();
    keeper.recordCheck(QStringLiteral("Ann"), 3, 1);
    QCOMPARE(keeper.waiting(), 0);
    QCOMPARE(readFile(program.file()), fileOf("Ann:3:1"));
    const QFileInfo after(lock);
    QCOMPARE(after.isSymLink(), planted == "link");
    QCOMPARE(after.isDir(), planted == "folder");
    QVERIFY(!QFileInfo::exists(target));
}

// Another child's check rewrites the file: the names it held stay byte for
// byte, in the encoding the file came in.
void ScoreKeeperTest::rewriteKeepsTheNames_data()
{
    QTest::addColumn<QString>("fixtureName");
    QTest::addColumn<QString>("player");
    QTest::addColumn<QByteArray>("after");

    const QByteArray empty = QByteArray("\"\",0,0\r\n").repeated(5);
    QTest::newRow("UTF-8 with a byte-order mark")
        << "utf8-bom-names.dat" << "Bo"
        << QByteArray("\xEF\xBB\xBF") + QStringLiteral("\"Zoë 😀\",40,2\r\n\"Дима\",30,1\r\n\"Bo\",25,1\r\n"
                                                      "\"سارة\",20,2\r\n\"李\",10,1\r\n")
                                           .toUtf8() +
               empty;
    QTest::newRow("a new name in UTF-8") << "utf8-bom-names.dat" << QStringLiteral("Ωmega")
                                         << QByteArray("\xEF\xBB\xBF") +
                                                QStringLiteral("\"Zoë 😀\",40,2\r\n\"Дима\",30,1\r\n\"Ωmega\",25,1\r\n"
                                                               "\"سارة\",20,2\r\n\"李\",10,1\r\n")
                                                    .toUtf8() +
                                                empty;
    // A name Windows-1252 cannot hold goes in as that format allows.
    QTest::newRow("Windows-1252 stays Windows-1252")
        << "windows-1252-names.dat" << QStringLiteral("李")
        << QByteArray("\"Zo\xEB\",40,1\r\n\"Fran\xE7oise\",30,1\r\n\"?\",25,1\r\n\"S\xF8ren\",20,1\r\n"
                      "\"\x8C" "dipe\",10,1\r\n") +
               empty;
}

void ScoreKeeperTest::rewriteKeepsTheNames()
{
    QFETCH(QString, fixtureName);
    QFETCH(QString, player);
    QFETCH(QByteArray, after);

    Program program;
    QVERIFY(writeFile(program.file(), readFile(fixture(fixtureName))));
    ScoreKeeper keeper(program.store);
    keeper.startSeries();
    const QStringList lines = keeper.recordCheck(player, 25, 1);
    QCOMPARE(readFile(program.file()), after);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("1. Zo")), qPrintable(lines.at(0)));
}

namespace {

// An installed program: the top ten is always the user's file.
struct Installed {
    QTemporaryDir tmp;
    QString file() const { return tmp.filePath(QStringLiteral("user/scores1.dat")); }
    ScoreStore store{AppPaths{tmp.filePath(QStringLiteral("prog")), tmp.filePath(QStringLiteral("share"))},
                     tmp.filePath(QStringLiteral("user"))};
};

QStringList pendingFiles(const QString& topTen)
{
    QStringList names = QDir(QFileInfo(topTen).absolutePath()).entryList(QDir::Files | QDir::System | QDir::Hidden);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& n) { return !PendingChecks::isPendingName(n, "scores1.dat"); }),
                names.end());
    return names;
}

} // namespace

// A top ten that is there but cannot be read is never written over; the
// checks wait, are kept at the end, and go in once it can be read again.
void ScoreKeeperTest::unreadableTopTenIsNeverOverwritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("mode 000") << "mode000";
    // These stop root as well.
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("a FIFO in its place") << "fifo";
}

void ScoreKeeperTest::unreadableTopTenIsNeverOverwritten()
{
    QFETCH(QString, kind);
    Installed program;
    const QString file = program.file();
    const QByteArray ten = fileOf("A:30:1 B:25:2 C:20:1 D:18:2 E:16:1 F:15:1 G:12:1 H:10:2 I:8:1 J:6:1");
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    if (kind == "mode000") {
        QVERIFY(writeFile(file, ten));
        QVERIFY(QFile::setPermissions(file, {}));
        QFile probe(file);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("file permissions are not enforced for this user (root); the other rows stand for it");
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(file));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    }

    QStringList said;
    ScoreKeeper keeper(program.store);
    keeper.setReport([&said](const QString& line) { said << line; });
    keeper.startSeries();
    QCOMPARE(keeper.save(0), ScoreKeeper::Saved::Yes);  // nothing to do yet
    keeper.queue(QStringLiteral("Ann"), 3, 1);
    QCOMPARE(keeper.save(0), ScoreKeeper::Saved::Unreadable);
    keeper.recordCheck(QStringLiteral("Ann"), 9, 1);
    QCOMPARE(keeper.waiting(), 2);
    QCOMPARE(said.size(), 1);  // once, not at every check
    QVERIFY2(said[0].contains(file), qPrintable(said[0]));

    // As it was.
    const QFileInfo info(file);
    QCOMPARE(info.isDir(), kind == "folder");
    if (kind == "mode000") {
        QCOMPARE(int(info.permissions() & 0x7777), 0);
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(readFile(file), ten);
        QVERIFY(QFile::setPermissions(file, {}));
    }
    QVERIFY(keeper.finish(0));  // kept for later
    QCOMPARE(said.size(), 2);
    QCOMPARE(pendingFiles(file).size(), 1);

    // Mended: the next copy enters them as this one would have, once.
    if (kind == "mode000") {
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    } else {
        QVERIFY(QDir().rmdir(file) || QFile::remove(file));
        QVERIFY(writeFile(file, ten));
    }
    ScoreKeeper next(program.store);
    QCOMPARE(next.save(0), ScoreKeeper::Saved::Yes);
    QCOMPARE(readFile(file), fileOf("A:30:1 B:25:2 C:20:1 D:18:2 E:16:1 F:15:1 G:12:1 H:10:2 Ann:9:1 I:8:1"));
    QVERIFY(pendingFiles(file).isEmpty());
}

// A save that fails is a failure: the checks still wait and the file is
// untouched; the next save takes them.
void ScoreKeeperTest::failedSaveKeepsTheChecks()
{
    Program program;
    QVERIFY(writeFile(program.file(), fileOf(Before)));
    ScoreKeeper keeper(program.store, 0);
    QStringList said;
    keeper.setReport([&said](const QString& line) { said << line; });
    keeper.startSeries();
    keeper.queue(QStringLiteral("Ann"), 3, 1);
    // A disk that takes only a few bytes (as under ulimit -f; root included).
    struct rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction oldAction {};
    QCOMPARE(sigaction(SIGXFSZ, nullptr, &oldAction), 0);
    ignoreFileSizeSignal();
    struct rlimit small = saved;
    small.rlim_cur = 10;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ScoreKeeper::Saved result = keeper.save(0);
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &oldAction, nullptr);

    QCOMPARE(result, ScoreKeeper::Saved::Failed);
    QCOMPARE(keeper.waiting(), 1);
    QCOMPARE(said.size(), 1);
    QCOMPARE(readFile(program.file()), fileOf(Before));
    QCOMPARE(keeper.save(0), ScoreKeeper::Saved::Yes);
    QCOMPARE(keeper.waiting(), 0);
    QCOMPARE(readFile(program.file()), fileOf("X:20:1 Y:15:2 Z:9:1 W:6:2 V:4:1 Ann:3:1 U:2:2 T:1:1"));
}

// A run ends while another copy holds the lock: what waits is kept beside
// the top ten and goes in, as the entry it would have been, with the next
// save of any copy, exactly once.
void ScoreKeeperTest::keptChecksGoInOnce_data()
{
    QTest::addColumn<QString>("savedBefore");  // checks saved before the lock was taken
    QTest::addColumn<QString>("kept");         // checks made while it was held
    QTest::addColumn<QString>("after");

    QTest::newRow("a whole series kept") << "" << "3 6 9"
                                         << "X:20:1 Y:15:2 Z:9:1 Ann:9:1 W:6:2 V:4:1 U:2:2 T:1:1";
    // The series' entry moves up; no second entry beside the first.
    QTest::newRow("the series' saved entry moves up") << "3 6" << "9 12"
                                                      << "X:20:1 Y:15:2 Ann:12:1 Z:9:1 W:6:2 V:4:1 U:2:2 T:1:1";
    QTest::newRow("an unchanged score") << "6" << "6"
                                        << "X:20:1 Y:15:2 Z:9:1 W:6:2 Ann:6:1 V:4:1 U:2:2 T:1:1";
    QTest::newRow("a new series after a saved one") << "3 6" << "start 2"
                                                    << "X:20:1 Y:15:2 Z:9:1 W:6:2 Ann:6:1 V:4:1 U:2:2 Ann:2:1 T:1:1";
}

void ScoreKeeperTest::keptChecksGoInOnce()
{
    QFETCH(QString, savedBefore);
    QFETCH(QString, kept);
    QFETCH(QString, after);

    Program program;
    QVERIFY(writeFile(program.file(), fileOf(Before)));
    const auto play = [](ScoreKeeper& keeper, const QString& steps) {
        for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
            if (step == "start")
                keeper.startSeries();
            else
                keeper.recordCheck(QStringLiteral("Ann"), step.toDouble(), 1);
        }
    };
    QStringList said;
    {
        ScoreKeeper keeper(program.store, 0);
        keeper.setReport([&said](const QString& line) { said << line; });
        keeper.startSeries();
        play(keeper, savedBefore);
        const QByteArray before = readFile(program.file());
        const FileLock other(program.store.lockFile(), 0);
        QCOMPARE(other.state(), FileLock::State::Held);
        play(keeper, kept);
        QVERIFY(keeper.waiting() > 0);
        QVERIFY(keeper.finish(0));
        QCOMPARE(keeper.waiting(), 0);
        QCOMPARE(readFile(program.file()), before);
    }
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].contains(QStringLiteral("bewaard")), qPrintable(said[0]));
    const QStringList files = pendingFiles(program.file());
    QCOMPARE(files.size(), 1);
    const QFileInfo pending(QDir(QFileInfo(program.file()).absolutePath()).filePath(files[0]));
    QCOMPARE(int(pending.permissions() & 0x7777), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                      QFile::WriteUser));

    // The next copy: its first save takes them; a later one finds nothing.
    ScoreKeeper next(program.store, 0);
    QCOMPARE(next.save(0), ScoreKeeper::Saved::Yes);
    QCOMPARE(readFile(program.file()), fileOf(after));
    QVERIFY(pendingFiles(program.file()).isEmpty());
    next.startSeries();
    next.recordCheck(QStringLiteral("Bo"), 0, 2);
    ScoreKeeper third(program.store, 0);
    QCOMPARE(third.save(0), ScoreKeeper::Saved::Yes);
    QCOMPARE(readFile(program.file()), fileOf(after));
}

// Two runs ending under the same lock keep a file each; both go in.
void ScoreKeeperTest::keptChecksOfTwoRuns()
{
    Program program;
    QVERIFY(writeFile(program.file(), fileOf(Before)));
    {
        const FileLock other(program.store.lockFile(), 0);
        for (const QString& name : {QStringLiteral("Ann"), QStringLiteral("Bo")}) {
            ScoreKeeper keeper(program.store, 0);
            keeper.setReport([](const QString&) {});
            keeper.startSeries();
            keeper.recordCheck(name, 5, 1);
            keeper.recordCheck(name, name == "Bo" ? 8 : 7, 1);
            QVERIFY(keeper.finish(0));
        }
        QCOMPARE(pendingFiles(program.file()).size(), 2);
    }
    // This copy's own check goes in after them.
    ScoreKeeper keeper(program.store, 0);
    keeper.startSeries();
    keeper.recordCheck(QStringLiteral("Cas"), 7, 1);
    QCOMPARE(readFile(program.file()),
             fileOf("X:20:1 Y:15:2 Z:9:1 Bo:8:1 Ann:7:1 Cas:7:1 W:6:2 V:4:1 U:2:2 T:1:1"));
    QVERIFY(pendingFiles(program.file()).isEmpty());
}

// Emptying the top ten takes what ended runs kept for it along: those scores
// belong to the old top ten and must not come back.
void ScoreKeeperTest::emptyingDropsKeptChecks()
{
    Program program;
    QVERIFY(writeFile(program.file(), fileOf(Before)));
    {
        const FileLock other(program.store.lockFile(), 0);
        ScoreKeeper keeper(program.store, 0);
        keeper.setReport([](const QString&) {});
        keeper.startSeries();
        keeper.recordCheck(QStringLiteral("Ann"), 50, 1);
        QVERIFY(keeper.finish(0));
    }
    QCOMPARE(pendingFiles(program.file()).size(), 1);
    QCOMPARE(ScoreKeeper::empty(program.store, 0), ScoreKeeper::Emptied::Yes);
    QVERIFY(pendingFiles(program.file()).isEmpty());
    ScoreKeeper next(program.store, 0);
    QCOMPARE(next.save(0), ScoreKeeper::Saved::Yes);
    QCOMPARE(readFile(program.file()), fileOf(""));
}

// Something under a pending file's name that this program did not write, or
// that is no regular file, is neither entered nor removed, and never makes a
// save by itself.
void ScoreKeeperTest::foreignPendingFileIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("bytes");  // empty: a FIFO
    QTest::newRow("garbage") << QByteArray("\x00\xFF garbage\n");
    QTest::newRow("cut short") << QByteArray("kwolte pending checks 1\nown 0 0 0 0 \ncheck 1 50 1 Ann");
    QTest::newRow("a score that is no number") << QByteArray("kwolte pending checks 1\nown 0 0 0 0 \ncheck 1 inf 1 Ann\n");
    QTest::newRow("a FIFO") << QByteArray();
}

void ScoreKeeperTest::foreignPendingFileIsLeftAlone()
{
    QFETCH(QByteArray, bytes);
    Program program;
    QVERIFY(writeFile(program.file(), fileOf(Before)));
    const QString planted = program.file() + QStringLiteral(".pending-1797000000000-1-Ab12Cd");
    QVERIFY(PendingChecks::isPendingName(QFileInfo(planted).fileName(), "scores1.dat"));
    if (bytes.isEmpty())
        QCOMPARE(::mkfifo(QFile::encodeName(planted).constData(), 0600), 0);
    else
        QVERIFY(writeFile(planted, bytes));
    const QDateTime saved = QFileInfo(program.file()).lastModified();

    ScoreKeeper keeper(program.store, 0);
    QCOMPARE(keeper.save(0), ScoreKeeper::Saved::Yes);
    QCOMPARE(QFileInfo(program.file()).lastModified(), saved);
    keeper.startSeries();
    keeper.recordCheck(QStringLiteral("Bo"), 3, 2);
    QCOMPARE(readFile(program.file()), fileOf("X:20:1 Y:15:2 Z:9:1 W:6:2 V:4:1 Bo:3:2 U:2:2 T:1:1"));
    QVERIFY(QFileInfo(planted).exists());
    if (!bytes.isEmpty())
        QCOMPARE(readFile(planted), bytes);
}

QTEST_GUILESS_MAIN(ScoreKeeperTest)
#include "tst_scorekeeper.moc"

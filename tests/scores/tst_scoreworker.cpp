// The top ten off the interface thread: a check never waits for the lock,
// and nothing waiting for it is lost at the end.
#include "FileLock.h"
#include "PendingChecks.h"
#include "ScoreStore.h"
#include "ScoreWorker.h"

#include <QProcess>
#include <QTest>

#include <csignal>

#include <unistd.h>

using namespace kwolte;

namespace {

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

QByteArray fileOf(const QStringList& entries)
{
    QByteArray out;
    for (const QString& e : entries) {
        const QStringList f = e.split(u':');
        out += '"' + f[0].toLatin1() + "\"," + f[1].toLatin1() + ',' + f[2].toLatin1() + "\r\n";
    }
    for (qsizetype i = entries.size(); i < 10; ++i)
        out += "\"\",0,0\r\n";
    return out;
}

const QStringList Before{"X:20:1", "Y:15:2", "Z:9:1", "W:6:2"};

struct Program {
    QTemporaryDir tmp;
    QString file() const { return tmp.filePath(QStringLiteral("Data/scores1.dat")); }
    ScoreStore store{AppPaths{tmp.path(), tmp.path()}, tmp.filePath(QStringLiteral("user"))};
    QStringList pending() const
    {
        QStringList names = QDir(tmp.filePath(QStringLiteral("Data"))).entryList(QDir::Files | QDir::Hidden);
        names.erase(
            std::remove_if(names.begin(), names.end(),
                           [](const QString& n) { return !PendingChecks::isPendingName(n, "scores1.dat"); }),
            names.end());
        return names;
    }
};

// Another program holding the lock: `flock <lock file> sleep 60`, in a
// process group of its own, so that ending it also ends the sleep that
// holds the lock with it.
class OtherHolder {
  public:
    explicit OtherHolder(const QString& lockFile) : m_lockFile(lockFile)
    {
        m_process.setChildProcessModifier([] { ::setsid(); });
        m_process.start(QStringLiteral("flock"), {lockFile, QStringLiteral("sleep"), QStringLiteral("60")});
    }
    ~OtherHolder() { release(); }
    // True once the other program has the lock.
    bool holds()
    {
        if (!m_process.waitForStarted(10000))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            if (FileLock(m_lockFile, 0).state() == FileLock::State::Busy)
                return true;
            QThread::msleep(5);
        }
        return false;
    }
    void release()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(-pid_t(m_process.processId()), SIGKILL);
            m_process.waitForFinished(5000);
        }
    }

  private:
    QString m_lockFile;
    QProcess m_process;
};

} // namespace

class ScoreWorkerTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void aHeldLockNeverHoldsUpTheCaller();
    void aCheckThatWaitedLandsWhenTheLockIsFree();
    void aCheckWaitsBrieflyForTheLock();
    void linesComeBackInOrderOnTheCallersThread();
};

// Three right answers while another program holds the lock: every call
// returns at once, the end keeps them within its bound, and the next start,
// the lock free, puts them in the top ten once.
void ScoreWorkerTest::aHeldLockNeverHoldsUpTheCaller()
{
    Program program;
    QVERIFY(writeFile(program.file(), fileOf(Before)));
    QStringList said;
    const auto report = [&said](const QString& line) { said << line; };
    {
        OtherHolder other(program.store.lockFile());
        QVERIFY(other.holds());
        ScoreWorker worker(program.store, this, {}, ScoreKeeper::LockWaitMs, report);
        worker.startSeries();
        for (int score : {3, 6, 9}) {
            QElapsedTimer call;
            call.start();
            worker.recordCheck(QStringLiteral("Ann"), score, 1);
            QVERIFY2(call.elapsed() < 100, qPrintable(QString::number(call.elapsed())));
            QThread::msleep(300); // the worker tries the lock meanwhile
        }
        QElapsedTimer end;
        end.start();
        QVERIFY(worker.finish());
        // The end waits out its 1.5 s for the other program, less what writing
        // the pending file keeps back, and no longer.
        const qint64 took = end.elapsed();
        QVERIFY2(took >= 1000 && took < 2000, qPrintable(QStringLiteral("%1 ms").arg(took)));
        QCOMPARE(readFile(program.file()), fileOf(Before));
        QCOMPARE(program.pending().size(), 1);
        QCOMPARE(said.size(), 1);
    }

    {
        ScoreWorker next(program.store, this, {}, ScoreKeeper::LockWaitMs, report);
        next.waitUntilTried();
        QCOMPARE(readFile(program.file()), fileOf({"X:20:1", "Y:15:2", "Z:9:1", "Ann:9:1", "W:6:2"}));
        QVERIFY(program.pending().isEmpty());
    }
    ScoreWorker third(program.store, this, {}, ScoreKeeper::LockWaitMs, report);
    third.startSeries();
    third.recordCheck(QStringLiteral("Bo"), 1, 2);
    third.waitUntilTried();
    QCOMPARE(readFile(program.file()), fileOf({"X:20:1", "Y:15:2", "Z:9:1", "Ann:9:1", "W:6:2", "Bo:1:2"}));
}

// The worker tries again by itself: no next check or end is needed.
void ScoreWorkerTest::aCheckThatWaitedLandsWhenTheLockIsFree()
{
    Program program;
    QVERIFY(writeFile(program.file(), fileOf(Before)));
    QStringList shown;
    ScoreWorker worker(program.store, this, [&shown](const QStringList& lines) { shown = lines; });
    {
        OtherHolder other(program.store.lockFile());
        QVERIFY(other.holds());
        worker.startSeries();
        worker.recordCheck(QStringLiteral("Ann"), 30, 1);
        worker.waitUntilTried();
        QCoreApplication::processEvents();
        QVERIFY(shown.isEmpty());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 10000);
    QVERIFY2(shown.at(0).startsWith(QStringLiteral("1. Ann")), qPrintable(shown.at(0)));
    QCOMPARE(readFile(program.file()), fileOf({"Ann:30:1", "X:20:1", "Y:15:2", "Z:9:1", "W:6:2"}));
}

// On the worker a check waits a quarter of a second for another program's
// lock, then waits for the next try: long enough for another copy's save,
// short enough that the checks behind it and the end are not held up.
void ScoreWorkerTest::aCheckWaitsBrieflyForTheLock()
{
    Program program;
    QVERIFY(writeFile(program.file(), fileOf(Before)));
    OtherHolder other(program.store.lockFile());
    QVERIFY(other.holds());
    ScoreWorker worker(program.store, this, {}, ScoreKeeper::LockWaitMs, [](const QString&) {});
    worker.waitUntilTried();  // nothing kept from before: no wait
    worker.startSeries();
    QElapsedTimer tried;
    tried.start();
    worker.recordCheck(QStringLiteral("Ann"), 30, 1);
    worker.waitUntilTried();
    const qint64 took = tried.elapsed();
    QVERIFY2(took >= 200 && took < 1500, qPrintable(QStringLiteral("%1 ms").arg(took)));
    QCOMPARE(readFile(program.file()), fileOf(Before));
}

// Checks go in in the order they came; the lines are handed over on the
// caller's thread.
void ScoreWorkerTest::linesComeBackInOrderOnTheCallersThread()
{
    Program program;
    QList<double> tops;
    bool elsewhere = false;
    ScoreWorker worker(program.store, this, [&](const QStringList& lines) {
        elsewhere = elsewhere || QThread::currentThread() != thread();
        tops << lines.at(0).split(u' ', Qt::SkipEmptyParts).at(2).toDouble();
    });
    worker.startSeries();
    for (int score = 1; score <= 20; ++score)
        worker.recordCheck(QStringLiteral("Ann"), score, 1);
    worker.waitUntilTried();
    QTRY_VERIFY_WITH_TIMEOUT(!tops.isEmpty() && tops.last() == 20, 10000);
    QVERIFY(!elsewhere);
    QVERIFY(std::is_sorted(tops.begin(), tops.end()));
    QCOMPARE(readFile(program.file()), fileOf({"Ann:20:1"}));
}

QTEST_GUILESS_MAIN(ScoreWorkerTest)
#include "tst_scoreworker.moc"

#include "AtomicSave.h"
#include "ScoreFile.h"
#include "ScoreStore.h"
#include "ScoreTables.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

using namespace kwolte;

class ScoreKillTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void killDuringSave();
};

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList leftoversIn(const QString& folder)
{
    QStringList found;
    for (const QString& e : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (AtomicSave::isLeftover(e, QStringLiteral("scores1.dat")))
            found << e;
    }
    return found;
}

} // namespace

// A helper saves two tables in turn without pause; it is killed at a random
// moment, again and again. After every kill the file holds one whole table,
// and the next save clears whatever the killed one left.
void ScoreKillTest::killDuringSave()
{
    constexpr int Kills = 100;
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("Data/scores1.dat"));
    const QString data = QFileInfo(file).absolutePath();
    const ScoreStore store(AppPaths{tmp.path(), tmp.path()}, tmp.filePath(QStringLiteral("user")));
    const QByteArray a = ScoreFile::format(killTestTable(0));
    const QByteArray b = ScoreFile::format(killTestTable(1));
    QVERIFY(a != b && a.size() != b.size());
    QVERIFY(store.save(killTestTable(0)));

    QProcess child;
    // The child ends with the test, however it ends (QProcess's own destructor
    // kills too; this says it plainly).
    const auto endChild = qScopeGuard([&child] {
        if (child.state() != QProcess::NotRunning) {
            ::kill(pid_t(child.processId()), SIGKILL);
            child.waitForFinished(5000);
        }
    });

    int leftoversSeen = 0;
    int sawA = 0, sawB = 0;
    for (int i = 0; i < Kills; ++i) {
        child.start(QStringLiteral(KWOLTE_SCORESAVER), {tmp.path()});
        QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
        while (!child.canReadLine() && child.state() == QProcess::Running)
            child.waitForReadyRead(10000);
        QCOMPARE(child.readLine(), QByteArray("ready\n"));
        // A random moment within the next few saves (each one syncs the disk).
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QByteArray now = readFile(file);
        QVERIFY2(now == a || now == b,
                 qPrintable(QStringLiteral("kill %1: %2 bytes").arg(i).arg(now.size())));
        (now == a ? sawA : sawB)++;
        leftoversSeen += leftoversIn(data).size();

        QVERIFY(store.save(killTestTable(i % 2)));
        QCOMPARE(readFile(file), i % 2 ? b : a);
        QCOMPARE(leftoversIn(data), QStringList());
    }
    qInfo("%d kills: table A %d times, B %d times; leftovers seen and cleared: %d", Kills, sawA, sawB,
          leftoversSeen);
}

QTEST_GUILESS_MAIN(ScoreKillTest)
#include "tst_scorekill.moc"

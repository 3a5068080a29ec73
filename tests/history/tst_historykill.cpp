#include "HistoryDatabase.h"
#include "HistoryReader.h"
#include "HistoryWriter.h"
#include "PendingExercises.h"

#include <QRandomGenerator>
#include <QSqlQuery>

#include <QProcess>
#include <QTest>

#include <csignal>

using namespace kwolte;

class HistoryKillTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killWhileStoring();
    void twoGamesAtOnce();
    void endSignalWhileAnotherHoldsTheHistory();
};

namespace {

// The numbers stored of one series, in order.
QList<int> numbersOf(const QString& file, const QString& series)
{
    HistoryDatabase db(file);
    QList<int> numbers;
    for (const ExerciseRecord& e : HistoryReader(db).exercises(series))
        numbers << e.number;
    return numbers;
}

QList<int> oneTo(int n)
{
    QList<int> numbers;
    for (int i = 1; i <= n; ++i)
        numbers << i;
    return numbers;
}

// Ends the process however the test ends.
void endProcess(QProcess& p)
{
    if (p.state() != QProcess::NotRunning) {
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(5000);
    }
}

} // namespace

// A helper stores exercise after exercise and is killed at a random moment,
// again and again. After every kill the file is whole and holds every
// exercise the helper had reported stored, and at most the one it was
// storing; nothing is ever taken for damage.
void HistoryKillTest::killWhileStoring()
{
    constexpr int Kills = 60;
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    QProcess child;
    const auto end = qScopeGuard([&child] { endProcess(child); });

    int stored = 0;
    int caughtWriting = 0;
    for (int i = 0; i < Kills; ++i) {
        child.start(QStringLiteral(KWOLTE_HISTORYSAVER), {file, "kill", QString::number(stored + 1), "0"});
        QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
        while (!child.canReadLine() && child.state() == QProcess::Running)
            child.waitForReadyRead(10000);
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
        const int reported = lines.last().toInt();
        QVERIFY(reported > stored);
        const QList<int> numbers = numbersOf(file, "kill");
        QVERIFY2(numbers.size() == reported || numbers.size() == reported + 1,
                 qPrintable(QStringLiteral("kill %1: %2 stored, %3 reported").arg(i).arg(numbers.size()).arg(reported)));
        QCOMPARE(numbers, oneTo(int(numbers.size())));
        caughtWriting += int(numbers.size()) - reported;
        stored = int(numbers.size());
        QCOMPARE(QDir(tmp.path()).entryList({"*.damaged-*"}, QDir::Files), QStringList());
    }
    qInfo("%d kills, %d exercises stored; %d kills came after a commit the helper had not reported yet", Kills,
          stored, caughtWriting);
}

// Two copies of the game start on a folder without a history and store at
// the same moment: both keep every exercise.
void HistoryKillTest::twoGamesAtOnce()
{
    constexpr int Each = 300;
    QTemporaryDir tmp;
    const QString file = tmp.filePath("Data/kwolte.sqlite");
    QProcess a, b;
    const auto end = qScopeGuard([&] {
        endProcess(a);
        endProcess(b);
    });
    // Each waits after its first exercise until the other has stored one too:
    // on a busy machine one could otherwise be done before the other began.
    const QString gate = tmp.filePath("gate");
    QVERIFY(QDir().mkpath(gate));
    a.start(QStringLiteral(KWOLTE_HISTORYSAVER), {file, "a", "1", QString::number(Each), gate, "2"});
    b.start(QStringLiteral(KWOLTE_HISTORYSAVER), {file, "b", "1", QString::number(Each), gate, "2"});
    for (QProcess* p : {&a, &b}) {
        QVERIFY(p->waitForFinished(120000));
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0, p->readAllStandardError().constData());
    }
    QCOMPARE(numbersOf(file, "a"), oneTo(Each));
    QCOMPARE(numbersOf(file, "b"), oneTo(Each));
    // They did write at the same time: each began before the other ended.
    HistoryDatabase db(file);
    const QList<ExerciseRecord> ofA = HistoryReader(db).exercises("a");
    const QList<ExerciseRecord> ofB = HistoryReader(db).exercises("b");
    QVERIFY(ofA.first().playedAt < ofB.last().playedAt && ofB.first().playedAt < ofA.last().playedAt);
}

// SIGTERM while another program holds the history and the game's first store
// sits waiting for it: the game ends in order, with its own status, well
// inside the end signals' grace; what it could not store waits in a pending
// file, and the next start stores it, each exercise once.
void HistoryKillTest::endSignalWhileAnotherHoldsTheHistory()
{
    constexpr int Played = 3;
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    HistoryDatabase other(file);
    QVERIFY(other.open());
    QSqlDatabase holder = other.connection();
    QVERIFY(holder.transaction());
    QVERIFY(QSqlQuery(holder).exec("DELETE FROM exercise"));

    QProcess game;
    const auto end = qScopeGuard([&game] { endProcess(game); });
    game.start(QStringLiteral(KWOLTE_HISTORYSAVER), {"--game", file, "g", QString::number(Played)});
    QVERIFY2(game.waitForStarted(10000), qPrintable(game.errorString()));
    while (!game.canReadLine() && game.state() == QProcess::Running)
        game.waitForReadyRead(10000);
    QCOMPARE(game.readLine().trimmed(), QByteArray("recorded"));
    QThread::msleep(500);  // the first store is waiting for the lock now
    QElapsedTimer ending;
    ending.start();
    QCOMPARE(::kill(pid_t(game.processId()), SIGTERM), 0);
    QVERIFY(game.waitForFinished(20000));
    const qint64 took = ending.elapsed();
    const QByteArray said = game.readAllStandardError();
    QCOMPARE(game.exitStatus(), QProcess::NormalExit);
    QVERIFY2(game.exitCode() == 0, said.constData());
    // It waits out the end's 1.5 s for the other program, and not much more.
    QVERIFY2(took >= 1000 && took < 4000, qPrintable(QStringLiteral("%1 ms").arg(took)));
    QVERIFY2(said.contains("en worden bij de volgende start bewaard"), said.constData());

    QList<int> kept = numbersOf(file, "g");
    for (const QString& pending : PendingExercises::find(file)) {
        QList<ExerciseRecord> exercises;
        QString why;
        QCOMPARE(PendingExercises::read(pending, &exercises, &why), PendingExercises::Read::Ok);
        for (const ExerciseRecord& e : exercises)
            kept << e.number;
    }
    std::sort(kept.begin(), kept.end());
    QCOMPARE(kept, oneTo(Played));

    QVERIFY(holder.rollback());
    QProcess next;
    const auto endNext = qScopeGuard([&next] { endProcess(next); });
    next.start(QStringLiteral(KWOLTE_HISTORYSAVER), {"--start", file});
    QVERIFY(next.waitForFinished(20000));
    QVERIFY2(next.exitStatus() == QProcess::NormalExit && next.exitCode() == 0, next.readAllStandardError().constData());
    QCOMPARE(numbersOf(file, "g"), oneTo(Played));
    QCOMPARE(PendingExercises::find(file), QStringList());
}

QTEST_GUILESS_MAIN(HistoryKillTest)
#include "tst_historykill.moc"

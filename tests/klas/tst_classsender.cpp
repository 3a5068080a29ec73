// What a class's computers store reaches the class server exactly once,
// whatever the server does meanwhile; against a real PostgreSQL.
#include "ClassSender.h"
#include "HistoryDatabase.h"
#include "HistoryWriter.h"
#include "PgServer.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <thread>

using namespace kwolte;

namespace {

// Follows exercises from the local SQLite file to the class server. HistoryWriter stores a record
// and calls back, the callback pokes ClassSender, and the sender delivers what the file still
// marks as unsent. The tests disturb that path with three computers at once, a stopped server, a
// refused login and a killed game, and then compare two counts: rows on the server and unsent rows
// at home. In each test the sender is declared before the writer, so that it outlives the callback
// that refers to it.
constexpr int Generous = 30000;

// Each call makes a new id, so two calls with equal arguments are still two exercises. Count and
// answer are both number % 6, which keeps the answer right: number 8 gives a count of 2 and the
// answer "2".
ExerciseRecord exercise(const QString& child, const QString& series, int number, const QString& klass)
{
    ExerciseRecord e;
    e.child = child;
    e.playedAt = QDateTime::currentDateTimeUtc();
    e.series = series;
    e.number = number;
    e.cells = 25;
    e.symbol = QStringLiteral("7");
    e.trueCount = number % 6;
    e.answer = QString::number(number % 6);
    e.right = true;
    e.points = 1;
    e.tookMs = 1000 + number;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.klass = klass;
    return e;
}

// Reads the file through a connection of its own, so it can look while writer and sender are at
// work. Gives -1 when the file cannot be opened or asked, a value that no expected count equals.
int unsentIn(const QString& file)
{
    HistoryDatabase db(file);
    if (!db.open())
        return -1;
    QSqlQuery q(db.connection());
    return q.exec(QStringLiteral("SELECT count(*) FROM exercise WHERE sent = 0")) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class ClassSenderTest : public QObject {
    Q_OBJECT

private:
    PgServer m_server;
    PgServiceFiles m_libpq{m_server};  // the service and password files, as a school hands them out

    // Counts server sessions instead of exercises. It does not touch kwolte.exercise, so it
    // answers even while that table is locked.
    int onServerActivity(const QString& where)
    {
        QString out;
        if (!m_server.admin(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE ") + where, &out))
            return -1;
        return out.trimmed().toInt();
    }

    // The condition is put into the SQL as it stands; "true" counts all rows. A failed query gives
    // -1, so it cannot pass for an empty table.
    int onServer(const QString& where)
    {
        QString out;
        if (!m_server.admin(QStringLiteral("SELECT count(*) FROM kwolte.exercise WHERE ") + where, &out))
            return -1;
        return out.trimmed().toInt();
    }


private Q_SLOTS:
    void initTestCase()
    {
        if (PgServer::binDir().isEmpty())
            QSKIP("PostgreSQL is not installed here (scripts/setup.sh installs it)");
        QVERIFY2(m_server.setUp(), qPrintable(m_server.error()));
        QVERIFY(m_server.admin(QStringLiteral("INSERT INTO kwolte.class (name) VALUES ('1A'), ('1B')")));
        // Makes pc1 to pc3, all of class 1A, each with a service of the same name behind "klas-".
        for (int n = 1; n <= 3; ++n) {
            const QString role = QStringLiteral("pc%1").arg(n);
            QVERIFY(m_server.addComputer(role, role + QStringLiteral("-geheim"), QStringLiteral("1A")));
            QVERIFY(m_libpq.add(QStringLiteral("klas-") + role, role, role + QStringLiteral("-geheim")));
        }
        QVERIFY(m_server.addComputer(QStringLiteral("pc-1b"), QStringLiteral("b-geheim"), QStringLiteral("1B")));
        QVERIFY(m_libpq.add(QStringLiteral("klas-pc-1b"), QStringLiteral("pc-1b"), QStringLiteral("b-geheim")));
        // A computer whose ~/.pgpass holds an old password.
        QVERIFY(m_server.addComputer(QStringLiteral("pc4"), QStringLiteral("pc4-nieuw"), QStringLiteral("1A")));
        QVERIFY(m_libpq.add(QStringLiteral("klas-fout"), QStringLiteral("pc4"), QStringLiteral("niet-dit")));
        m_libpq.useForThisProcess();
    }

    // Runs before each data row too, so server counts start from zero. The files at home need no
    // clearing, as each test has new folders.
    void init() { QVERIFY(m_server.admin(QStringLiteral("DELETE FROM kwolte.exercise"))); }

    // Three computers in three homes, each a series played at the same time.
    void threeComputersAtOnceStoreEachExerciseOnce()
    {
        // Declared before the threads, which use the folders by reference until they are joined.
        QTemporaryDir homes[3];
        std::vector<std::thread> games;
        for (int n = 0; n < 3; ++n) {
            // n is copied because the loop changes it while the threads run.
            games.emplace_back([&, n] {
                const QString file = homes[n].filePath(QStringLiteral("kwolte.sqlite"));
                ClassSender sender(file, QStringLiteral("klas-pc%1").arg(n + 1), QStringLiteral("1A"));
                {
                    // The writer lives in an inner block, so it is gone before the wait for the
                    // sender begins.
                    HistoryWriter writer(file);
                    writer.onStoredForClass([&sender] { sender.poke(); });
                    for (int i = 1; i <= 10; ++i)
                        writer.record(exercise(QStringLiteral("Kind%1").arg(n), QStringLiteral("reeks%1").arg(n), i,
                                               QStringLiteral("1A")));
                    writer.waitUntilTried();
                }
                // The result is not looked at in the thread; a sender that ran out of time shows
                // in the counts after the join.
                sender.waitUntilAllSent(Generous);
            });
        }
        // All threads are joined before the first check. A failing QCOMPARE returns at once, and
        // destroying a thread that is still joinable ends the whole program.
        for (std::thread& game : games)
            game.join();
        QCOMPARE(onServer(QStringLiteral("true")), 30);
        // Children count from 0 and computers from 1, so Kind1 played on pc2.
        QCOMPARE(onServer(QStringLiteral("child = 'Kind1' AND computer = 'pc2' AND class = '1A'")), 10);
        QString distinct;
        // Thirty rows could still hold one exercise twice and lack another; thirty different pairs
        // of series and number rule that out.
        QVERIFY(m_server.admin(QStringLiteral("SELECT count(DISTINCT (series_id, exercise_no)) FROM kwolte.exercise"),
                               &distinct));
        QCOMPARE(distinct.trimmed().toInt(), 30);
        for (const QTemporaryDir& home : homes)
            QCOMPARE(unsentIn(home.filePath(QStringLiteral("kwolte.sqlite"))), 0);
    }

    // The server goes away in the middle of a series and comes back.
    void aServerStoppedAndStartedAgainGetsEverythingOnce()
    {
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("kwolte.sqlite"));
        // Short pauses between tries, so that the sender soon notices the server is back.
        ClassSender sender(file, QStringLiteral("klas-pc1"), QStringLiteral("1A"), {100, 400});
        HistoryWriter writer(file);
        writer.onStoredForClass([&sender] { sender.poke(); });
        for (int i = 1; i <= 4; ++i)
            writer.record(exercise(QStringLiteral("Mia"), QStringLiteral("onderbroken"), i, QStringLiteral("1A")));
        writer.waitUntilTried();
        // The first four must have arrived before the server stops, or the count of six waiting
        // ones below would not hold.
        QVERIFY(sender.waitUntilAllSent(Generous));
        QCOMPARE(onServer(QStringLiteral("child = 'Mia'")), 4);

        QVERIFY(m_server.stop());
        for (int i = 5; i <= 10; ++i)
            writer.record(exercise(QStringLiteral("Mia"), QStringLiteral("onderbroken"), i, QStringLiteral("1A")));
        writer.waitUntilTried();
        // Waits for a try that really failed, so that the later success comes from a new try and
        // not from a first one that was merely late.
        QTRY_VERIFY_WITH_TIMEOUT(sender.lastProblem().kind == ClassProblem::Kind::NoServer, Generous);
        // Numbers 5 to 10. The four sent earlier keep their mark.
        QCOMPARE(unsentIn(file), 6);

        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        // No poke: the pauses between tries bring them.
        QVERIFY(sender.waitUntilAllSent(Generous));
        QCOMPARE(onServer(QStringLiteral("child = 'Mia'")), 10);
        QCOMPARE(unsentIn(file), 0);
        // A success clears the earlier NoServer problem.
        QVERIFY(!sender.lastProblem());
    }

    // What an earlier run could not send goes at the next start, once; what
    // the server already had (its answer lost) is not stored twice.
    void theNextStartSendsWhatWaitedAndNothingTwice()
    {
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("kwolte.sqlite"));
        {
            ClassSender down(file, QStringLiteral("klas-fout"), QStringLiteral("1A"));
            HistoryWriter writer(file);
            writer.onStoredForClass([&down] { down.poke(); });
            // No waitUntilTried follows: the end of the block alone must leave all five in the
            // file.
            for (int i = 1; i <= 5; ++i)
                writer.record(exercise(QStringLiteral("Ties"), QStringLiteral("later"), i, QStringLiteral("1A")));
        }
        QCOMPARE(unsentIn(file), 5);
        QCOMPARE(onServer(QStringLiteral("child = 'Ties'")), 0);
        // Two of them reached the server once before, and the answer was lost.
        {
            HistoryDatabase db(file);
            QVERIFY(db.open());
            QSqlQuery q(db.connection());
            // The file's own ids are needed, because a repeated send is recognised by its id.
            QVERIFY(q.exec(QStringLiteral("SELECT exercise_id FROM exercise ORDER BY exercise_no LIMIT 2")));
            QStringList ids;
            while (q.next())
                ids << q.value(0).toString();
            QCOMPARE(ids.size(), 2);
            // These rows carry number 0, which none of the five has, so only the id can match them
            // to the waiting exercises.
            QVERIFY(m_server.admin(
                QStringLiteral("INSERT INTO kwolte.exercise (id, class, computer, series_id, exercise_no, child,"
                               " played_at, kind, cells, time_limit, symbol, true_count, answer, is_right, points,"
                               " took_ms) SELECT CAST(i AS uuid), '1A', 'pc1', 'later', 0, 'Ties', now(), 'digits',"
                               " 25, 0, '7', 1, '1', true, 1, 1000 FROM unnest(ARRAY['%1', '%2']) AS i")
                    .arg(ids[0], ids[1])));
        }
        ClassSender next(file, QStringLiteral("klas-pc1"), QStringLiteral("1A"));
        // Nobody pokes this sender: starting it has to be enough. Two rows were there already and
        // three are new, which makes the five counted below.
        QVERIFY(next.waitUntilAllSent(Generous));
        QCOMPARE(onServer(QStringLiteral("child = 'Ties'")), 5);
        QCOMPARE(unsentIn(file), 0);
    }

    // Whatever the server says, the exercises wait at home and the words are Dutch.
    void aRefusingServerLeavesThemWaiting_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("klass");
        // The kind travels as an int, which a failing QCOMPARE can print.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("wrong password") << "klas-fout" << "1A" << int(ClassProblem::Kind::Login)
                                        << "weigert de aanmelding";
        // The login works, but pc-1b belongs to 1B and the exercises are for 1A.
        QTest::newRow("another class") << "klas-pc-1b" << "1A" << int(ClassProblem::Kind::NotInClass)
                                       << "geen oefeningen van klas \"1A\"";
        QTest::newRow("no such service") << "klas-nergens" << "1A" << int(ClassProblem::Kind::NoService)
                                         << "staat niet in pg_service.conf";
    }
    void aRefusingServerLeavesThemWaiting()
    {
        QFETCH(QString, service);
        QFETCH(QString, klass);
        QFETCH(int, kind);
        QFETCH(QString, says);
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("kwolte.sqlite"));
        // Pauses far longer than the {100, 400} used above, since nothing here waits for a second
        // try.
        ClassSender sender(file, service, klass, {60000, 60000});
        HistoryWriter writer(file);
        writer.onStoredForClass([&sender] { sender.poke(); });
        for (int i = 1; i <= 3; ++i)
            writer.record(exercise(QStringLiteral("Wacht"), QStringLiteral("geweigerd"), i, klass));
        writer.waitUntilTried();
        // Waits for any problem and not for the expected one, so that a wrong kind fails at once
        // with its number instead of running out the time.
        QTRY_VERIFY_WITH_TIMEOUT(sender.lastProblem().kind != ClassProblem::Kind::None, Generous);
        const ClassProblem p = sender.lastProblem();
        QCOMPARE(int(p.kind), kind);
        QVERIFY2(p.text.contains(says), qPrintable(p.text));
        QVERIFY2(!p.text.contains(QLatin1String("geheim")) && !p.text.contains(QLatin1String("niet-dit")),
                 qPrintable(p.text));
        // A refusal must not mark anything as sent, or these exercises would never go again.
        QCOMPARE(unsentIn(file), 3);
        QCOMPARE(onServer(QStringLiteral("child = 'Wacht'")), 0);
    }

    // The game killed while its send waits on the server: the next start sends
    // the series, each exercise once.
    void aComputerKilledWhileSendingSendsOnceAfterwards()
    {
        QTemporaryDir home;
        const QString file = home.filePath(QStringLiteral("kwolte.sqlite"));
        // Another session holds the table: the computer's insert waits on it.
        QSqlDatabase holder = m_server.connect(QStringLiteral("holder"), QLatin1String(PgServer::Admin),
                                               m_server.adminPassword());
        QVERIFY(holder.isOpen());
        QSqlQuery lock(holder);
        // The lock lasts as long as the transaction, so this connection must stay open until the
        // ROLLBACK.
        QVERIFY(lock.exec(QStringLiteral("BEGIN")));
        // This mode conflicts with every other lock, plain reads included. onServer would hang
        // too, which is why it is not used before the ROLLBACK.
        QVERIFY(lock.exec(QStringLiteral("LOCK TABLE kwolte.exercise IN ACCESS EXCLUSIVE MODE")));

        QProcess game;
        game.start(QStringLiteral(KWOLTE_CLASSGAME),
                   {file, QStringLiteral("klas-pc3"), QStringLiteral("1A"), QStringLiteral("gedood"),
                    QStringLiteral("7")});
        QVERIFY(game.waitForStarted());
        // The game never ends by itself, and a failing check leaves the test early; this guard
        // then still stops it.
        const auto end = qScopeGuard([&game] {
            if (game.state() != QProcess::NotRunning) {
                game.kill();
                game.waitForFinished();
            }
        });
        QVERIFY(game.waitForReadyRead(Generous));
        // The game prints this once its writer has tried all seven, so they are at home before the
        // kill.
        QCOMPARE(game.readLine().trimmed(), QByteArray("stored"));
        // Shows that the insert has reached the server and hangs on the lock, so the kill falls in
        // the middle of a send.
        QTRY_VERIFY_WITH_TIMEOUT(onServerActivity(QStringLiteral("usename = 'pc3' AND wait_event_type = 'Lock'")) == 1,
                                 Generous);
        game.kill();
        QVERIFY(game.waitForFinished(Generous));
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        QCOMPARE(onServer(QStringLiteral("series_id = 'gedood'")), 0);
        // No answer came back before the kill, so none of the seven was marked as sent.
        QCOMPARE(unsentIn(file), 7);

        ClassSender next(file, QStringLiteral("klas-pc3"), QStringLiteral("1A"));
        QVERIFY(next.waitUntilAllSent(Generous));
        QCOMPARE(onServer(QStringLiteral("series_id = 'gedood'")), 7);
        QCOMPARE(onServer(QStringLiteral("series_id = 'gedood' AND exercise_no BETWEEN 1 AND 7")), 7);
        QCOMPARE(unsentIn(file), 0);
        holder.close();
    }

    void cleanupTestCase()
    {
        if (m_server.isRunning())
            QVERIFY2(m_server.stop(), qPrintable(m_server.error()));
    }
};

// No widgets are used, so a QCoreApplication will do and no display is needed.
QTEST_GUILESS_MAIN(ClassSenderTest)
#include "tst_classsender.moc"

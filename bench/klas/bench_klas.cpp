// The class server measured with a real PostgreSQL of its own (never a test):
//   1. 30 computers each storing a series of ten at the same moment: the
//      exercises per second the server takes, and the delay from the verdict
//      to the server;
//   2. the teacher's overview and one child's exercises on a server holding
//      1,000,000 exercises of 40 classes;
//   3. what the sender costs a game at rest, with nothing waiting.
// Usage: bench_klas [computers] [exercises on the server]
#include "ClassReader.h"
#include "ClassSender.h"
#include "HistoryWriter.h"
#include "PgServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <thread>
#include <vector>

#include <sys/resource.h>

using namespace kwolte;

namespace {

// Measures the class server in three steps that share one PostgreSQL: a burst from many computers,
// a teacher's reads on a large table, and a sender at rest. In the burst each computer is a thread
// with its own history file, HistoryWriter and ClassSender; the writer stores an exercise and
// pokes the sender, which takes it to the server. The burst's figures come from the server's own
// rows, so that step has to run before the bulk fill.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // An even count takes the mean of the two middle values: 1, 2, 3, 4 gives 2.5.
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double processCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // RUSAGE_SELF adds up all threads of the process, so work done off the main thread counts too.
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

ExerciseRecord exercise(const QString& child, const QString& series, int n)
{
    ExerciseRecord e;
    e.child = child;
    // The delay to the server is later computed as received_at - played_at, so this must be the
    // moment of the record call.
    e.playedAt = QDateTime::currentDateTimeUtc();
    e.series = series;
    e.number = n;
    e.symbol = QStringLiteral("3");
    e.trueCount = n % 11;
    e.answer = QString::number(n % 11);
    // In a series of ten, numbers 3, 6 and 9 are marked wrong, which leaves 7 points.
    e.right = n % 3 != 0;
    e.points = e.right ? 1 : 0;
    e.tookMs = 1500;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.klass = QStringLiteral("klas-0");
    return e;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int computers = argc > 1 ? std::atoi(argv[1]) : 30;
    const int onServer = argc > 2 ? std::atoi(argv[2]) : 1000000;
    PgServer server;
    if (!server.setUp()) {
        std::fprintf(stderr, "no server: %s\n", qPrintable(server.error()));
        return 1;
    }
    PgServiceFiles libpq(server);
    QString classes;
    for (int c = 0; c < 40; ++c)
        classes += QStringLiteral("%1('klas-%2')").arg(c ? QStringLiteral(", ") : QString()).arg(c);
    server.admin(QStringLiteral("INSERT INTO kwolte.class (name) VALUES ") + classes);
    for (int i = 0; i < computers; ++i) {
        const QString role = QStringLiteral("pc%1").arg(i);
        server.addComputer(role, role, QStringLiteral("klas-0"));
        libpq.add(role, role, role);
    }
    // The teacher has klas-7 while the burst goes to klas-0, so the burst's rows stay out of the
    // overview timed below.
    server.addTeacher(QStringLiteral("juf"), QStringLiteral("juf"), {QStringLiteral("klas-7")});
    libpq.add(QStringLiteral("juf"), QStringLiteral("juf"), QStringLiteral("juf"));
    libpq.useForThisProcess();

    // 1. Every computer of a large class at once.
    {
        // One folder per computer keeps the history files apart. The vector is declared outside
        // the threads because it must outlive them.
        std::vector<QTemporaryDir> homes(computers);
        // All computers start their series at the same moment.
        std::mutex m;
        std::condition_variable all;
        int arrived = 0;
        // A one-time barrier: the last thread to arrive wakes the others. The predicate lets that
        // thread pass without sleeping and sends back one that woke too early. The count is not
        // reset, so it serves one round.
        const auto arriveAndWait = [&] {
            std::unique_lock<std::mutex> lock(m);
            if (++arrived == computers)
                all.notify_all();
            all.wait(lock, [&] { return arrived == computers; });
        };
        std::vector<std::thread> games;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < computers; ++i) {
            // i is copied because the loop changes it while the thread runs; the other captures
            // are references that stay valid until the joins.
            games.emplace_back([&, i] {
                const QString file = homes[i].filePath(QStringLiteral("kwolte.sqlite"));
                ClassSender sender(file, QStringLiteral("pc%1").arg(i), QStringLiteral("klas-0"));
                {
                    HistoryWriter writer(file);
                    // The callback holds a reference to the sender, so the sender is declared
                    // first and the writer's inner block ends before it.
                    writer.onStoredForClass([&sender] { sender.poke(); });
                    // Waiting here, after the sender and writer are made, keeps their set-up out
                    // of the burst.
                    arriveAndWait();
                    for (int n = 1; n <= 10; ++n)
                        writer.record(exercise(QStringLiteral("Kind %1").arg(i), QStringLiteral("reeks-%1").arg(i), n));
                    // The writer has to have tried all ten before the sender is asked whether
                    // everything is sent.
                    writer.waitUntilTried();
                }
                sender.waitUntilAllSent(120000);
            });
        }
        for (std::thread& g : games)
            g.join();
        // Includes starting the threads and their set-up, so it is longer than the span between
        // the first and last arrival on the server.
        const double wallMs = clock.elapsed();
        QString out;
        // There is no WHERE, so this counts the whole table. The answer is one line split at '|':
        // count, span in ms, median delay, maximum delay.
        server.admin(QStringLiteral(
                         "SELECT count(*), extract(epoch FROM max(received_at) - min(received_at)) * 1000,"
                         " percentile_cont(0.5) WITHIN GROUP (ORDER BY extract(epoch FROM received_at - played_at) * 1000),"
                         " max(extract(epoch FROM received_at - played_at) * 1000) FROM kwolte.exercise"),
                     &out);
        const QStringList f = out.trimmed().split(QLatin1Char('|'));
        const double spanMs = f.value(1).toDouble();
        // 300 exercises over a span of 1500 ms print as 200 per second; a span of 0 prints 0
        // instead of dividing by it.
        std::printf("%d computers, a series of 10 each at once: %s exercises on the server in %.0f ms "
                    "(%.0f exercises/s while they came; all done in %.0f ms); verdict to server median %.1f ms, "
                    "max %.1f ms\n",
                    computers, qPrintable(f.value(0)), spanMs, spanMs > 0 ? f.value(0).toDouble() * 1000 / spanMs : 0,
                    wallMs, f.value(2).toDouble(), f.value(3).toDouble());
    }

    // 2. A large server: the teacher's overview of one class.
    {
        QElapsedTimer fill;
        fill.start();
        // Row i goes to class i % 40, and ten rows in a row share a series and a minute. With
        // 1,000,000 rows klas-7 gets 25,000: there i / 10 steps by 4, so (i / 10) % 1000 / 40 runs
        // through 0 to 24 and gives 25 children of 1000 exercises each. ANALYZE refreshes the
        // planner's statistics, so the reads below are planned for the filled table.
        server.admin(QStringLiteral(
            "INSERT INTO kwolte.exercise (id, class, computer, series_id, exercise_no, child, played_at, kind, cells,"
            " time_limit, symbol, true_count, answer, is_right, points, took_ms)"
            " SELECT gen_random_uuid(), 'klas-' || (i % 40), 'pc', 's' || (i / 10), 1 + i % 10,"
            " 'Kind ' || ((i / 10) % 1000 / 40), now() - make_interval(mins => (%1 - i) / 10), 'digits', 25, 0, '4',"
            " 1 + i % 10, '3', i % 3 <> 0, 1, 2000 FROM generate_series(1, %1) AS i; ANALYZE kwolte.exercise")
                         .arg(onServer));
        std::printf("filled with %d exercises of 40 classes in %.1f s\n", onServer, fill.elapsed() / 1000.0);
        std::vector<double> overviewMs, childMs;
        for (int run = 0; run < 7; ++run) {
            QElapsedTimer t;
            // The clock starts before the ClassServer is made, and each run makes a new one, so
            // connecting is part of the figure.
            t.start();
            ClassServer teacher(QStringLiteral("juf"), QStringLiteral("klas-7"));
            ClassOverview overview;
            const ClassProblem p = ClassReader(teacher).overview(&overview);
            overviewMs.push_back(t.nsecsElapsed() / 1e6);
            if (p) {
                std::fprintf(stderr, "overview: %s\n", qPrintable(p.text));
                return 1;
            }
            QElapsedTimer c;
            c.start();
            QList<ExerciseRecord> one;
            ClassReader(teacher).exercises(overview.children.value(0).name, &one);
            // The summary is thrown away; only the time to compute it matters here.
            ClassReader::summaryOf(one);
            childMs.push_back(c.nsecsElapsed() / 1e6);
            if (run == 0)
                std::printf("the class: %d children; the first child's exercises: %d\n", int(overview.children.size()),
                            int(one.size()));
        }
        std::printf("teacher's overview of one class, connect included: median %.1f ms, max %.1f ms; one child's "
                    "charts: median %.1f ms\n",
                    median(overviewMs), *std::max_element(overviewMs.begin(), overviewMs.end()), median(childMs));
    }

    // 3. At rest with nothing waiting.
    {
        // A fresh folder has no stored exercises, so the sender has nothing to send.
        QTemporaryDir home;
        ClassSender sender(home.filePath(QStringLiteral("kwolte.sqlite")), QStringLiteral("pc0"), QStringLiteral("klas-0"));
        // Lets the sender's first round finish before the CPU time is read.
        sender.waitUntilAllSent(30000);
        const double before = processCpuMs();
        // A sleeping main thread uses next to no CPU, so the difference is what the sender costs.
        QThread::sleep(10);
        std::printf("the sender at rest, nothing waiting: %.2f ms of CPU in 10 s\n", processCpuMs() - before);
    }
    // Every sender and reader has gone out of scope by now, so none outlives the server.
    server.stop();
    return 0;
}

// Helper of tst_historykill: stores exercises numbered first, first + 1, ...
// of one series, each as the game stores one, and prints each number once it
// is stored. Stops after count exercises (0: never, until it is killed).
// Exits with 1 as soon as one could not be stored. With a gate folder and a
// number of savers, it marks its first stored exercise there and goes on only
// once every saver has stored one, so that they really store at the same time.
//
// historysaver --game <file> <series> <count>: plays the game's part instead:
// hands count exercises to a HistoryWriter, prints "recorded", and runs until
// SIGTERM, which ends it as the game ends (the writer's end, then its join).
// historysaver --start <file>: a game that starts and ends without playing;
// it stores what an earlier one left pending.
#include "EndSignals.h"
#include "HistoryDatabase.h"
#include "HistoryWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>

using namespace kwolte;

namespace {

ExerciseRecord exercise(const QString& series, int n)
{
    ExerciseRecord e;
    e.child = series;
    e.playedAt = QDateTime::currentDateTimeUtc();
    e.series = series;
    e.number = n;
    e.symbol = QStringLiteral("7");
    e.trueCount = n % 12 + 1;
    e.answer = QString::number(n % 12 + 1);
    e.right = true;
    e.points = 2;
    e.tookMs = n;
    return e;
}

int playGame(QCoreApplication& app, const QString& file, const QString& series, int count)
{
    HistoryWriter history(file);
    EndSignals endSignals([&] {
        history.finish();
        app.quit();
    });
    for (int n = 1; n <= count; ++n)
        history.record(exercise(series, n));
    std::printf("recorded\n");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--game") == 0)
        return playGame(app, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    if (argc == 3 && qstrcmp(argv[1], "--start") == 0) {
        HistoryWriter history(QString::fromLocal8Bit(argv[2]));
        history.waitUntilTried();
        return 0;
    }
    if (argc != 5 && argc != 7)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString series = QString::fromLocal8Bit(argv[2]);
    const int first = std::atoi(argv[3]);
    const int count = std::atoi(argv[4]);
    HistoryDatabase db(file);
    for (int n = first; count == 0 || n < first + count; ++n) {
        const ExerciseRecord e = exercise(series, n);
        if (db.store(e) != HistoryDatabase::Stored::Done) {
            std::fprintf(stderr, "exercise %d of %s not stored\n", n, argv[2]);
            return 1;
        }
        std::printf("%d\n", n);
        std::fflush(stdout);
        if (argc == 7 && n == first) {
            const QDir gate(QString::fromLocal8Bit(argv[5]));
            QFile mark(gate.filePath(series + QStringLiteral(".stored")));
            if (!mark.open(QIODevice::WriteOnly))
                return 1;
            mark.close();
            for (int waited = 0; gate.entryList({QStringLiteral("*.stored")}, QDir::Files).size() < std::atoi(argv[6]);
                 ++waited) {
                if (waited > 60000)
                    return 1;
                QThread::msleep(1);
            }
        }
    }
    return 0;
}

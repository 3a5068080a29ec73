// The play history at the size of a year of daily play for a class of 25:
// 100,000 exercises (25 children, 400 series of 10 each over 365 days).
//
//  1. Opening the parents' window on it, to the first full paint: a fresh
//     process each time (the SQLite driver, the fonts and the charts are loaded
//     as in kwolte --parents), timed from main() to the end of the first paint
//     of the window with every control in it, and the CPU time the process
//     had used by then (from its start, dynamic loading included).
//  2. Storing one exercise as the game does it: HistoryWriter::record() on the
//     interface thread, and what the writer's thread then spends on it.
//
//   build/bench/parents/bench_parents [runs]     (needs a display; run-all.sh gives it one)
#include "HistoryDatabase.h"
#include "HistoryWriter.h"
#include "ParentsWindow.h"
#include "QtDialogs.h"
#include "QtFileChooser.h"
#include "ScoreStore.h"
#include "ScreenZoom.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kwolte;

namespace {

constexpr int Children = 25;
constexpr int SeriesEach = 400;
constexpr int Length = 10;

struct Figures {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double at(double fraction)
    {
        std::sort(values.begin(), values.end());
        return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
    }
    double median() { return at(0.5); }
    double max() { return at(1.0); }
};

ExerciseRecord exercise(int child, int series, int number)
{
    ExerciseRecord e;
    e.child = QStringLiteral("Kind %1").arg(child + 1, 2, 10, QLatin1Char('0'));
    e.playedAt = QDateTime(QDate(2025, 9, 1), QTime(8, 30), Qt::UTC)
                     .addSecs(qint64(series) * 365 * 86400 / SeriesEach + child * 600 + number * 20);
    e.series = QStringLiteral("k%1-r%2").arg(child).arg(series);
    e.number = number;
    e.symbols = series % 3 ? Symbols::Digits : Symbols::Letters;
    e.cells = series % 2 ? 50 : 25;
    e.timeLimit = series % 4 ? (e.cells == 50 ? 15 : 7) : 0;
    e.symbol = QStringLiteral("5");
    e.trueCount = 1 + (number * 7 + series) % 12;
    e.right = (number + series + child) % 4 != 0;
    e.answer = QString::number(e.right ? e.trueCount : e.trueCount + 1);
    e.points = e.right ? 2 : 0;
    e.tookMs = 1500 + 350 * e.trueCount + (series % 7) * 100;
    return e;
}

bool makeHistory(const QString& file)
{
    HistoryDatabase db(file);
    if (!db.open() || !db.connection().transaction())
        return false;
    for (int c = 0; c < Children; ++c)
        for (int s = 0; s < SeriesEach; ++s)
            for (int n = 1; n <= Length; ++n)
                if (db.store(exercise(c, s, n)) != HistoryDatabase::Stored::Done)
                    return false;
    return db.connection().commit();
}

// One opening in this process: prints the milliseconds from main() to the
// end of the first paint of the window, the part spent making it, and the
// CPU time the process had used by then (from its start, loading included),
// which a busy machine inflates far less than the time on the clock.
int probe(QElapsedTimer& sinceMain, const QString& folder)
{
    QElapsedTimer window;
    window.start();
    const AppPaths paths{folder, folder};
    const ScoreStore topTen(paths, folder + "/user");
    QtDialogs dialogs;
    QtFileChooser files;
    // The window opens the history as the module has it open it: on its threads.
    ParentsWindow w(HistoryDatabase::fileBeside(paths.underApp("Data", "scores1.dat")), topTen,
                    folder + "/kwolte.conf", dialogs, files);
    const double made = double(window.nsecsElapsed()) / 1e6;
    // The paint is full once no part of the window asks to be painted again
    // (a chart could lay itself out on a later pass of the event loop and
    // paint once more). Every paint of the window or a control in it is seen;
    // the time is taken when the event loop comes back after the last one,
    // and the run ends when nothing has been painted for 300 ms.
    struct Watch : QObject {
        QWidget* window = nullptr;
        QElapsedTimer* clock = nullptr;
        double lastPaintDone = 0;
        QTimer quiet;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* w = qobject_cast<QWidget*>(o);
            if (e->type() == QEvent::Paint && w && (w == window || window->isAncestorOf(w))) {
                QTimer::singleShot(0, this, [this] { lastPaintDone = double(clock->nsecsElapsed()) / 1e6; });
                quiet.start();
            }
            return false;
        }
    } watch;
    watch.window = &w;
    watch.clock = &sinceMain;
    watch.quiet.setSingleShot(true);
    watch.quiet.setInterval(300);
    QObject::connect(&watch.quiet, &QTimer::timeout, qApp, &QCoreApplication::quit);
    qApp->installEventFilter(&watch);
    w.show();
    QApplication::exec();
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const double cpu = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
                       double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    std::printf("%.2f %.2f %.2f\n", watch.lastPaintDone, made, cpu);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc == 3 && QByteArray(argv[1]) == "--probe") {
        // The zoom as the program decides it, before the application object.
        settleZoom(Zoom{}, screenRoomBeforeStart(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY")));
        QApplication app(argc, argv);
        zoomHandedOver();
        return probe(sinceMain, QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 11;

    QTemporaryDir tmp;
    const QString file = tmp.filePath("Data/kwolte.sqlite");
    QElapsedTimer made;
    made.start();
    if (!makeHistory(file)) {
        std::fprintf(stderr, "could not make the history\n");
        return 1;
    }
    std::printf("history of %d exercises made in %.1f s, %.1f MiB\n", Children * SeriesEach * Length,
                double(made.elapsed()) / 1000, double(QFileInfo(file).size()) / (1 << 20));

    Figures inside, window, cpu;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {"--probe", tmp.path()});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            std::fprintf(stderr, "the probe failed: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        const QList<QByteArray> figures = p.readAllStandardOutput().trimmed().split(' ');
        inside.add(figures.value(0).toDouble());
        window.add(figures.value(1).toDouble());
        cpu.add(figures.value(2).toDouble());
    }
    std::printf("opening the parents' window on 100,000 exercises, to the first full paint (%d runs): "
                "median %.1f ms, max %.1f ms from main(); the window made in median %.1f ms; "
                "the process's CPU time by then median %.1f ms\n",
                runs, inside.median(), inside.max(), window.median(), cpu.median());

    // Storing: what the interface thread spends, one exercise at a time with a
    // pause between (a child needs seconds per exercise), and what the
    // writer's thread spends on the same.
    Figures record, store;
    {
        HistoryWriter writer(file);
        for (int i = 0; i < 300; ++i) {
            QElapsedTimer t;
            t.start();
            writer.record(exercise(Children + 1, i, 1));
            record.add(double(t.nsecsElapsed()) / 1e6);
            QThread::msleep(5);
        }
        writer.waitUntilTried();
    }
    {
        HistoryDatabase db(file);
        db.open();
        for (int i = 0; i < 300; ++i) {
            QElapsedTimer t;
            t.start();
            db.store(exercise(Children + 2, i, 1));
            store.add(double(t.nsecsElapsed()) / 1e6);
            QThread::msleep(5);
        }
    }
    std::printf("storing one exercise (300): on the interface thread median %.3f ms, 99th percentile %.3f ms, "
                "max %.3f ms; on the writer's thread median %.2f ms, max %.2f ms\n",
                record.median(), record.at(0.99), record.max(), store.median(), store.max());
    return 0;
}

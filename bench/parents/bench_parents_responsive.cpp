// How long the parents' window's interface thread is held up on a history of
// 200,000 exercises (25 children, 800 series of 10 each):
//  1. "Alles exporteren", from the click until the file is there;
//  2. choosing a child, from the click until its figures are shown;
//  3. "Geschiedenis wissen" while another program holds the history's write
//     lock (a second process, BEGIN EXCLUSIVE) past the busy timeout;
//  4. SIGTERM one second into an export: a process of its own with the end
//     signals set up as kwolte --parents sets them up; its exit status, the
//     time from the signal to its end, and what it left in the folder.
// The interface thread runs a 10 ms timer throughout; the figure is the longest
// gap between two of its ticks (what a click would have waited at most).
//
//   QT_QPA_PLATFORM=offscreen build/bench/parents/bench_parents_responsive [history.sqlite]
// A history file named is made there when missing (200,000 exercises, about
// 20 s) and reused by later runs.
#include "Dialogs.h"
#include "EndSignals.h"
#include "FileChooser.h"
#include "HistoryDatabase.h"
#include "ParentsWindow.h"
#include "ScoreStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>

using namespace kwolte;

namespace {

constexpr int Children = 25;
constexpr int SeriesEach = 800;
constexpr int Length = 10;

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

struct YesDialogs final : Dialogs {
    QStringList said;
    BoxAnswer message(QWidget*, const QString& text, const QString&, BoxIcon, BoxButtons buttons) override
    {
        said << text;
        return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Yes;
    }
    QString input(QWidget*, const QString&, const QString&) override { return QString(); }
};

struct FixedChooser final : FileChooser {
    QString answer;
    QString saveFile(QWidget*, const QString&, const QString&) override { return answer; }
};

// The longest gap between two ticks of a 10 ms timer on this thread.
struct GapProbe {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    GapProbe()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed() / 1000000;
            longest = std::max(longest, now - last);
            last = now;
        });
    }
    void start()
    {
        longest = 0;
        clock.start();
        last = 0;
        timer.start();
    }
};

// Turns the event loop until the window has every answer; the time it took.
qint64 untilIdle(const ParentsWindow& w)
{
    QElapsedTimer t;
    t.start();
    while (w.isBusy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return t.elapsed();
}

struct Setup {
    QString folder;
    QString history;
    ScoreStore topTen;
    YesDialogs dialogs;
    FixedChooser files;
    Setup(const QString& folder, const QString& history)
        : folder(folder), history(history), topTen(AppPaths{folder, folder}, folder + "/user")
    {
    }
};

// 4: a process of its own, as kwolte --parents: the end signals close the
// windows and quit; the export is started and the signal awaited.
int signalProbe(const QString& folder, const QString& history)
{
    Setup s(folder, history);
    s.files.answer = folder + "/export/alle.csv";
    QDir().mkpath(folder + "/export");
    EndSignals endSignals([] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    ParentsWindow w(history, s.topTen, folder + "/kwolte.conf", s.dialogs, s.files);
    w.show();
    untilIdle(w);
    w.findChild<QPushButton*>("exportAll")->click();
    std::printf("exporting\n");
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--signal-probe")
        return signalProbe(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 3 && QByteArray(argv[1]) == "--hold-lock") {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE");
        db.setDatabaseName(QString::fromLocal8Bit(argv[2]));
        QSqlQuery q(db);
        if (!db.open() || !q.exec("BEGIN EXCLUSIVE"))
            return 1;
        std::printf("held\n");
        std::fflush(stdout);
        QThread::sleep(8);
        return 0;
    }

    QTemporaryDir tmp;
    const QString folder = tmp.path();
    const QString history = folder + "/Data/kwolte.sqlite";
    // A history file named on the command line is made there once and then
    // reused (copied, so that the runs do not change it).
    const QString source = argc > 1 ? QString::fromLocal8Bit(argv[1]) : folder + "/made.sqlite";
    if (!QFileInfo::exists(source)) {
        QElapsedTimer made;
        made.start();
        if (!makeHistory(source)) {
            std::fprintf(stderr, "could not make the history\n");
            return 1;
        }
        std::printf("history of %d exercises made in %.1f s\n", Children * SeriesEach * Length,
                    double(made.elapsed()) / 1000);
    }
    QDir().mkpath(folder + "/Data");
    if (!QFile::copy(source, history)) {
        std::fprintf(stderr, "could not copy the history\n");
        return 1;
    }
    GapProbe probe;
    {
        Setup s(folder, history);
        s.files.answer = folder + "/alle.csv";
        probe.start();
        ParentsWindow w(history, s.topTen, folder + "/kwolte.conf", s.dialogs, s.files);
        w.show();
        const qint64 opened = untilIdle(w);
        std::printf("opening, until the list and the last child's figures are shown: %lld ms; "
                    "longest gap of the interface thread %lld ms\n",
                    opened, probe.longest);

        // 1. Alles exporteren
        probe.start();
        w.findChild<QPushButton*>("exportAll")->click();
        const qint64 exported = untilIdle(w);
        std::printf("Alles exporteren: %lld ms until the file was there (%.1f MiB); longest gap %lld ms\n", exported,
                    double(QFileInfo(s.files.answer).size()) / (1 << 20), probe.longest);

        // 2. Choosing each of five children in turn.
        auto* list = w.findChild<QListWidget*>("children");
        qint64 worstGap = 0, slowest = 0;
        for (int row : {0, 7, 13, 19, 24}) {
            probe.start();
            list->setCurrentRow(row);
            slowest = std::max(slowest, untilIdle(w));
            worstGap = std::max(worstGap, probe.longest);
        }
        std::printf("choosing a child (5 children): slowest %lld ms until shown; longest gap %lld ms\n", slowest,
                    worstGap);

        // 3. Geschiedenis wissen under another program's lock.
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {"--hold-lock", history});
        if (!holder.waitForReadyRead(10000) || !holder.readAllStandardOutput().contains("held")) {
            std::fprintf(stderr, "the lock could not be taken\n");
            return 1;
        }
        probe.start();
        w.findChild<QPushButton*>("removeChild")->click();
        const qint64 removed = untilIdle(w);
        std::printf("Geschiedenis wissen under another program's lock: %lld ms until answered (\"%s\"); "
                    "longest gap %lld ms\n",
                    removed, qPrintable(s.dialogs.said.value(s.dialogs.said.size() - 1).section('\n', 0, 0)),
                    probe.longest);
        holder.kill();
        holder.waitForFinished();
    }

    // 4. SIGTERM one second into an export.
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {"--signal-probe", folder, history});
    if (!p.waitForReadyRead(60000) || !p.readAllStandardOutput().contains("exporting")) {
        std::fprintf(stderr, "the signal probe did not start its export\n");
        return 1;
    }
    QThread::msleep(1000);
    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(p.processId()), SIGTERM);
    p.waitForFinished(20000);
    const QStringList left = QDir(folder + "/export").entryList(QDir::Files | QDir::Hidden | QDir::System);
    std::printf("SIGTERM one second into an export: ended %s with status %d after %.2f s; left in the folder: %s\n",
                p.exitStatus() == QProcess::NormalExit ? "normally" : "by a signal", p.exitCode(),
                double(ending.elapsed()) / 1000,
                left.isEmpty() ? "nothing" : qPrintable(left.join(", ")));
    return 0;
}

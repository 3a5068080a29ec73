// What one answer check costs the interface thread while another program
// holds the top ten's lock (`flock Data/scores1.dat.lock sleep 60`): the
// keeper called on that thread, as the program did before, and the worker
// the program hands its checks to now. Then the end under the held lock,
// and the next start with the lock free: where the three checks went.
//
//     score_lock_bench [rounds]
#include "FileLock.h"
#include "PendingChecks.h"
#include "ScoreKeeper.h"
#include "ScoreStore.h"
#include "ScoreWorker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <unistd.h>

using namespace kwolte;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QStringList pending(const QString& file)
{
    QStringList names = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files);
    names.erase(
        std::remove_if(names.begin(), names.end(),
                       [](const QString& n) { return !PendingChecks::isPendingName(n, "scores1.dat"); }),
        names.end());
    return names;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir tmp;
    const ScoreStore store(AppPaths{tmp.path(), tmp.path()}, tmp.filePath(QStringLiteral("user")));
    const QString file = tmp.filePath(QStringLiteral("Data/scores1.dat"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("\"X\",20,1\r\n\"Y\",15,2\r\n\"Z\",9,1\r\n\"W\",6,2\r\n");
    }

    // Its own process group: ending it also ends the sleep that holds the lock.
    QProcess other;
    other.setChildProcessModifier([] { ::setsid(); });
    other.start(QStringLiteral("flock"), {store.lockFile(), QStringLiteral("sleep"), QStringLiteral("60")});
    other.waitForStarted();
    while (FileLock(store.lockFile(), 0).state() != FileLock::State::Busy)
        QThread::msleep(5);
    const auto release = [&other] {
        if (other.state() != QProcess::NotRunning) {
            ::kill(-pid_t(other.processId()), SIGKILL);
            other.waitForFinished(5000);
        }
    };
    std::printf("another program holds %s\n", qPrintable(store.lockFile()));

    std::vector<double> before, after;
    {
        ScoreKeeper keeper(store);
        keeper.setReport([](const QString&) {});
        keeper.startSeries();
        for (int k = 1; k <= rounds; ++k) {
            QElapsedTimer t;
            t.start();
            keeper.recordCheck(QStringLiteral("Old"), 3 * k, 1);
            before.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    QElapsedTimer endTimer;
    qint64 endMs = 0;
    bool kept = false;
    {
        ScoreWorker worker(store, nullptr, {});
        worker.startSeries();
        for (int k = 1; k <= 3; ++k) {
            QElapsedTimer t;
            t.start();
            worker.recordCheck(QStringLiteral("Ann"), 3 * k, 1);
            after.push_back(t.nsecsElapsed() / 1e6);
            QThread::msleep(300); // the next exercise; the worker tries the lock meanwhile
        }
        endTimer.start();
        kept = worker.finish();
        endMs = endTimer.elapsed();
    }
    std::printf(
        "interface thread per check, keeper called there (before): median %.1f ms, max %.1f ms (%d checks)\n",
        median(before), *std::max_element(before.begin(), before.end()), rounds);
    std::printf(
        "interface thread per check, handed to the worker (now): median %.3f ms, max %.3f ms (3 checks)\n",
        median(after), *std::max_element(after.begin(), after.end()));
    std::printf("the end under the held lock: %lld ms, %s; pending files: %s\n", endMs,
                kept ? "every check kept" : "checks lost", qPrintable(pending(file).join(u' ')));

    release();
    std::printf("lock released; the game starts again\n");
    {
        ScoreWorker next(store, nullptr, {});
        next.waitUntilTried();
    }
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    const QByteArray top = f.readAll();
    std::printf("top ten now:\n%s", top.constData());
    std::printf("entries of Ann: %lld; pending files left: %lld\n", qint64(top.count("\"Ann\"")),
                qint64(pending(file).size()));
    return 0;
}

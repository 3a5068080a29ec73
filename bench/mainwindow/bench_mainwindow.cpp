// The main window with the shipped pictures: the time of one whole Load, and
// what the animated snowman and the caption marquee cost while the window idles.
//
//   QT_QPA_PLATFORM=offscreen build/bench/mainwindow/bench_mainwindow [idle seconds]
#include "BenchMainWindow.h"
#include "AnimGif.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kwolte;

static double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const QString appDir = QStringLiteral(KWOLTE_APP_DIR);
    QDir::setCurrent(appDir);  // the snowman is found under the working folder

    BenchMainWindow rig(appDir);
    MainWindow& window = rig.window;

    std::vector<double> ms;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        window.load();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        app.processEvents();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("one Load (pictures, snowman split, reset): median %.2f ms, min %.2f ms, max %.2f ms\n",
                ms[ms.size() / 2], ms.front(), ms.back());
    if (!rig.dialogs.boxes().isEmpty())
        std::printf("warning: %lld message boxes during Load\n", static_cast<long long>(rig.dialogs.boxes().size()));

    int frames = 0;
    QObject::connect(&window.animGif().timer(), &QTimer::timeout, [&] { ++frames; });
    QElapsedTimer wall;
    const double cpu0 = cpuSeconds();
    wall.start();
    QTimer::singleShot(int(idleSeconds * 1000), &app, &QApplication::quit);
    app.exec();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    std::printf("idle main window for %.1f s: %d snowman frames, %.0f caption ticks, CPU %.3f s = %.2f %% of one core\n",
                seconds, frames, seconds / 0.6, cpu, 100.0 * cpu / seconds);
    return 0;
}

// One scroll tick of the help window, with the shipped help text and with a
// 3000-line text: the median and the slowest of many ticks, each taken while
// the view is full of lines. Run by hand: bench_help_tick [ticks]
#include "HelpScroller.h"
#include "HelpText.h"
#include "HelpWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kwolte;

namespace {

struct Times {
    double median;
    double worst;
};

template <class Tick>
Times measure(int count, Tick tick)
{
    std::vector<double> ms;
    ms.reserve(size_t(count));
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        tick();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void report(const char* what, int lines, Times t)
{
    std::printf("%-28s %5d lines  median %.3f ms  slowest %.3f ms  %s\n", what, lines, t.median, t.worst,
                t.median < 2.0 ? "ok" : "TOO SLOW (limit 2 ms)");
}

void run(const char* name, const AppPaths& paths, int count)
{
    const auto lines = HelpText::read(HelpText::path(paths));
    if (!lines) {
        std::printf("%s: no help text\n", name);
        return;
    }
    // Past the first 300 ticks the view is full of lines.
    HelpScroller scroller;
    scroller.setLines(*lines);
    scroller.resetOffset();
    scroller.paintBackground();
    for (int i = 0; i < 300; ++i)
        scroller.tick([] {});
    report(qPrintable(QStringLiteral("%1, composition").arg(QLatin1String(name))), int(lines->size()),
           measure(count, [&] { scroller.tick([] {}); }));

    // The window's tick adds the hand-over of the frame to the view.
    HelpWindow window(paths);
    for (int i = 0; i < 300; ++i)
        window.tickVeld();
    report(qPrintable(QStringLiteral("%1, window tick").arg(QLatin1String(name))), int(lines->size()),
           measure(count, [&] { window.tickVeld(); }));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;

    run("shipped text", {QStringLiteral(KWOLTE_SOURCE_DIR "/data"), QStringLiteral(KWOLTE_SOURCE_DIR "/data")}, count);

    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Data"));
    QFile file(dir.filePath(QStringLiteral("Data/Help.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 1; i <= 3000; ++i)
        file.write("Regel " + QByteArray::number(i) + " van een lange uitleg, netjes gecentreerd\r\n");
    file.close();
    run("3000-line text", {dir.path(), dir.path()}, count);
    return 0;
}

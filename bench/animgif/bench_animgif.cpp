// Time of one laadAnimGif of the shipped snowman, and what the running animation
// costs the processor while the window idles.
//
//     bench_animgif [gif file] [seconds of idle animation, default 10]
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "AnimGif.h"
#include "Dialogs.h"
#include "GifBytes.h"
#include "ImageBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <vector>

using namespace kwolte;

namespace {

// Answers every box at once, so a refused picture can't leave the bench waiting for a click that
// nobody gives offscreen. The text goes to stderr, apart from the results on stdout, and main
// reads the count after the timed calls.
class SilentDialogs final : public Dialogs {
public:
    BoxAnswer message(QWidget*, const QString& text, const QString&, BoxIcon, BoxButtons) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        ++boxes;
        return BoxAnswer::Ok;
    }
    QString input(QWidget*, const QString&, const QString&) override { return {}; }
    int boxes = 0;
};

// User and system time of the whole process, all threads together, since it started; only the
// difference between two calls means anything. 1 s and 250000 µs give 1.25.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A snowman-sized stand-in: a full first frame and seven small offset frames
// with a see-through colour, 100 to 300 ms each.
QByteArray standIn()
{
    gifbytes::Gif gif;
    gif.width = 87;
    gif.height = 112;
    gif.colours = {0xffffff, 0x000000, 0xff8000, 0x3060ff, 0xc0e0ff, 0xff0000, 0x00a000, 0x000000};
    gifbytes::Frame body;
    body.width = 87;
    body.height = 112;
    // Diagonal bands of 8-pixel squares in colours 0 to 4: x = 16, y = 24 gives (2 + 3) % 5 = 0.
    for (int y = 0; y < body.height; ++y)
        for (int x = 0; x < body.width; ++x)
            body.pixels << uchar((x / 8 + y / 8) % 5);
    gif.frames << body;
    for (int i = 1; i < 8; ++i) {
        gifbytes::Frame f;
        // The last frame, i = 7, starts at 35,42 and ends at 59,66, so each one stays within the
        // 87 x 112 picture.
        f.at = QPoint(5 * i, 6 * i);
        f.width = 24;
        f.height = 24;
        // GIF delays count hundredths of a second: i = 1 gives 15 (150 ms), i = 4 gives 30, i = 5
        // falls back to 10.
        f.delay = 10 + 5 * (i % 5);
        f.transparent = 0;
        // Every seventh pixel takes index 0, the see-through one; the rest stay within 1 to 7, so
        // none turns see-through by accident. Adding i shifts the pattern from frame to frame.
        for (int p = 0; p < f.width * f.height; ++p)
            f.pixels << uchar(p % 7 == 0 ? 0 : 1 + (p + i) % 7);
        gif.frames << f;
    }
    return gifbytes::bytes(gif);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, whose constructor picks the platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QString source = argc > 1 ? QString::fromLocal8Bit(argv[1])
                              : QStringLiteral(KWOLTE_SOURCE_DIR "/data/Beeld/sneeuwman.gif");
    // atoi gives 0 for text that is no number, which becomes 1 second here.
    const int idleSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;

    QTemporaryDir work;
    if (!work.isValid() || !QDir(work.path()).mkdir(QStringLiteral("Beeld")))
        return 1;
    const QString target = work.path() + QStringLiteral("/Beeld/sneeuwman.gif");
    if (QFile::exists(source)) {
        QFile::copy(source, target);
        std::printf("picture: %s (%lld bytes)\n", qPrintable(source), QFileInfo(source).size());
    } else {
        QFile out(target);
        const QByteArray bytes = standIn();
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
        std::printf("picture: %s is not there; a generated stand-in (%lld bytes, 8 frames)\n",
                    qPrintable(source), qlonglong(bytes.size()));
    }
    // Only now, because a relative source from the command line counts from the folder the bench
    // was started in, while path below counts from the temporary one.
    QDir::setCurrent(work.path());

    QWidget window;
    window.resize(800, 560);
    auto* member0 = new ImageBox(&window);
    member0->setGeometry(672, 440, 87, 112);
    window.show();
    SilentDialogs dialogs;
    AnimGif anim(member0, dialogs, AnimGif::pendingEventsPump(), &window);
    const QString path = QStringLiteral("Beeld") + QDir::separator() + QStringLiteral("sneeuwman.gif");

    std::vector<double> ms;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        anim.laadAnimGif(path);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // Sorted for the figures below: of 30 values, ms[15] is the upper of the two middle ones.
    std::sort(ms.begin(), ms.end());
    std::printf("laadAnimGif: %d frames; min %.2f ms, median %.2f ms, max %.2f ms over %zu calls\n",
                anim.memberCount(), ms.front(), ms[ms.size() / 2], ms.back(), ms.size());
    if (dialogs.boxes > 0)
        std::printf("the file was refused (%d boxes)\n", dialogs.boxes);

    int ticks = 0;
    QObject::connect(&anim.timer(), &QTimer::timeout, [&] { ++ticks; });
    // Loaded before the first CPU reading, so the load itself isn't counted as idle cost.
    anim.laadAnimGif(path);
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(idleSeconds * 1000, &app, &QApplication::quit);
    app.exec();
    const double cpu = cpuSeconds() - cpu0;
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    std::printf("idle animation: %d ticks in %.1f s; %.3f s processor time = %.2f %% of one core\n", ticks,
                seconds, cpu, 100.0 * cpu / seconds);
    return 0;
}

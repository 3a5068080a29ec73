// The main window at rest on a real X server, counted per snowman frame: how
// many times an image control paints, how many X round trips the process
// waits for, and the CPU of each thread. With --ideal it shows instead what
// the picture needs at the least: one label in the snowman's place whose
// frames were composed and scaled to the size shown beforehand, repainted
// once a frame, and the same caption marquee on a window of the same size.
//
//   xvfb-run -a -s '-screen 0 1280x1024x24' build/bench/animgif/bench_snowman_rest [seconds] [--ideal]
// (KWOLTE_ZOOM is not read here: QT_SCALE_FACTOR=1.6 zooms as the program does.)
#include "AnimGif.h"
#include "BenchMainWindow.h"
#include "ImageBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QScreen>
#include <QWindow>

#include <dirent.h>
#include <dlfcn.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace kwolte;

// Every reply Qt waits for from the X server passes here (the program's own
// symbol comes before libxcb's): one round trip each.
static std::atomic<int> roundTrips{0};

extern "C" void* xcb_wait_for_reply(xcb_connection_t* c, unsigned int request, xcb_generic_error_t** e)
{
    using Real = void* (*)(xcb_connection_t*, unsigned int, xcb_generic_error_t**);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "xcb_wait_for_reply"));
    ++roundTrips;
    return real(c, request, e);
}

extern "C" void* xcb_wait_for_reply64(xcb_connection_t* c, uint64_t request, xcb_generic_error_t** e)
{
    using Real = void* (*)(xcb_connection_t*, uint64_t, xcb_generic_error_t**);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "xcb_wait_for_reply64"));
    ++roundTrips;
    return real(c, request, e);
}

namespace {

std::string readFile(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// ns on a CPU per thread name, and how often each was woken (switches).
struct ThreadUse {
    double ns = 0;
    long long switches = 0;
    int threads = 0;
};

std::map<std::string, ThreadUse> threadUse()
{
    std::map<std::string, ThreadUse> result;
    DIR* d = opendir("/proc/self/task");
    if (!d)
        return result;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        std::string name = readFile(task + "/comm");
        while (!name.empty() && name.back() == '\n')
            name.pop_back();
        ThreadUse& use = result[name];
        use.ns += std::atof(readFile(task + "/schedstat").c_str());
        const std::string status = readFile(task + "/status");
        for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
            const size_t at = status.find(key);
            if (at != std::string::npos)
                use.switches += std::atoll(status.c_str() + at + std::strlen(key));
        }
        ++use.threads;
    }
    closedir(d);
    return result;
}

class PaintCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            if (qobject_cast<ImageBox*>(watched))
                ++imageBoxes;
            else if (qobject_cast<QLabel*>(watched))
                ++labels;
            ++all;
            QString name = watched->objectName();
            if (name.isEmpty())
                name = QString::fromLatin1(watched->metaObject()->className());
            ++byName[name];
        }
        return false;
    }
    std::map<QString, int> byName;
    int imageBoxes = 0;
    int labels = 0;
    int all = 0;
};

// The ideal: the snowman's frames composed as the stack shows them and
// scaled once to the size shown; one label shows one of them at a time.
struct IdealWindow {
    IdealWindow(MainWindow& design)
    {
        window.setWindowTitle(design.windowTitle());
        window.setGeometry(design.geometry());
        ImageBox* first = design.animGif().member(0);
        label = new QLabel(&window);
        label->setGeometry(first->geometry().translated(first->parentWidget()->mapTo(&design, QPoint())));
        const qreal dpr = window.devicePixelRatioF();
        const QSize device = (QSizeF(label->size()) * dpr).toSize();
        QImage composed;
        AnimGif& anim = design.animGif();
        for (int k = 0; k <= anim.lastFrame(); ++k) {
            const QPixmap& own = anim.member(k)->picture();
            if (composed.isNull()) {
                composed = own.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            } else {
                QPainter p(&composed);
                p.drawPixmap(0, 0, own);
            }
            QPixmap scaled = QPixmap::fromImage(composed.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            scaled.setDevicePixelRatio(dpr);
            frames.push_back(scaled);
            delays.push_back(anim.member(k)->tag().toInt());
        }
        label->setPixmap(frames.front());
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            current = (current + 1) % int(frames.size());
            label->setPixmap(frames[size_t(current)]);
            timer.start(delays[size_t(current)]);
        });
        timer.start(delays.front());
        // The caption marquee: the title moves on a letter every 0.6 s.
        caption.setInterval(600);
        QObject::connect(&caption, &QTimer::timeout, [this] {
            QString t = window.windowTitle();
            window.setWindowTitle(t.mid(1) + t.left(1));
        });
        caption.start();
        window.showMaximized();
    }
    QWidget window;
    QLabel* label = nullptr;
    std::vector<QPixmap> frames;
    std::vector<int> delays;
    int current = 0;
    QTimer timer;
    QTimer caption;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    const bool ideal = argc > 2 && std::strcmp(argv[2], "--ideal") == 0;
    const QString appDir = QStringLiteral(KWOLTE_APP_DIR);
    QDir::setCurrent(appDir);  // the snowman is found under the working folder

    BenchMainWindow rig(appDir);
    MainWindow& window = rig.window;
    window.showMaximized();
    window.load();
    std::unique_ptr<IdealWindow> idealWindow;
    if (ideal) {
        idealWindow = std::make_unique<IdealWindow>(window);
        window.hide();
        window.animGif().timer().stop();
    }

    // BENCH_SHOTS=<folder>: the snowman as the X server shows it, one PNG a
    // frame, to compare builds by eye.
    const QString shots = qEnvironmentVariable("BENCH_SHOTS");
    if (!shots.isEmpty() && !ideal) {
        AnimGif& anim = window.animGif();
        anim.timer().stop();
        QTimer::singleShot(1000, &app, [] { QCoreApplication::exit(0); });
        app.exec();
        ImageBox* first = anim.member(0);
        const QRect place(first->mapToGlobal(QPoint()) - QPoint(20, 20), first->size() + QSize(40, 40));
        for (int k = 0; k <= anim.lastFrame(); ++k) {
            QTimer::singleShot(300, &app, [] { QCoreApplication::exit(0); });
            app.exec();
            const qreal z = window.devicePixelRatioF();
            window.screen()->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                .save(QStringLiteral("%1/frame%2-zoom%3.png").arg(shots).arg(k).arg(z));
            anim.tick();
            anim.timer().stop();  // a tick starts it again
        }
        return 0;
    }

    int frames = 0;
    QObject::connect(&window.animGif().timer(), &QTimer::timeout, [&] { ++frames; });
    if (idealWindow)
        QObject::connect(&idealWindow->timer, &QTimer::timeout, [&] { ++frames; });
    PaintCounter paints;
    // Let the first paints and the start settle.
    // (quit() would close the windows too.)
    QTimer::singleShot(3000, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    app.installEventFilter(&paints);
    frames = 0;
    roundTrips = 0;
    const auto before = threadUse();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(int(seconds * 1000), &app, [] { QCoreApplication::exit(0); });
    app.exec();
    const double wallNs = double(wall.nsecsElapsed());
    if (qEnvironmentVariableIsSet("BENCH_DEBUG"))
        std::fprintf(stderr, "visible %d exposed %d member0 visible %d geometry %d,%d %dx%d\n", window.isVisible(),
                     window.windowHandle() && window.windowHandle()->isExposed(), window.animGif().member(0)->isVisible(),
                     window.geometry().x(), window.geometry().y(), window.width(), window.height());
    const auto after = threadUse();
    const int trips = roundTrips;

    double ns = 0;
    std::string perThread;
    for (const auto& [name, use] : after) {
        const ThreadUse was = before.count(name) ? before.at(name) : ThreadUse{};
        ns += use.ns - was.ns;
        char text[160];
        std::snprintf(text, sizeof text, " %s (%d) %.2f %% woken %.1f/s;", name.c_str(), use.threads,
                      100.0 * (use.ns - was.ns) / wallNs, double(use.switches - was.switches) * 1e9 / wallNs);
        perThread += text;
    }
    const double perFrame = frames > 0 ? 1.0 / frames : 0;
    std::printf("%s at rest for %.0f s, zoom %.2f: %d snowman frames; per frame %.2f image control paints, %.2f "
                "label paints, %.2f paints in all, %.2f X round trips; CPU %.2f %% of one core\n",
                ideal ? "the ideal window" : "the main window", wallNs / 1e9, window.devicePixelRatioF(), frames,
                paints.imageBoxes * perFrame, paints.labels * perFrame, paints.all * perFrame, trips * perFrame,
                100.0 * ns / wallNs);
    std::printf("  threads:%s\n", perThread.c_str());
    std::printf("  paints per frame:");
    for (const auto& [name, count] : paints.byName)
        std::printf(" %s %.2f;", qPrintable(name), count * perFrame);
    std::printf("\n");
    return 0;
}

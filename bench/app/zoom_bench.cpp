// What the zoom costs: start-up to the first window and one whole Load of the
// main window at the design's own size (zoom 1) and at 2.4 (a 1920 x 1350
// play area), side by side in one run, with the floor program for scale.
//
//   xvfb-run -a -s "-screen 0 2560x1440x24" build/bench/app/zoom_bench [runs]
//
// On a smaller screen the program lowers 2.4 to the largest zoom that fits
// (1.85 on 1920 x 1080, 1.6 on run-all's 1280 x 1024), and start-up is measured
// at that zoom.
// Start-up runs the program's own start-up probe with KWOLTE_ZOOM set, the
// three programs interleaved. The Load runs in a child of this program on a
// 2560 x 1440 offscreen screen, where 2.4 fits: Load alone, and Load with the window drawn once after it
// (the part the zoom makes bigger: 5.76 times the pixels at 2.4).
#include "BenchMainWindow.h"
#include "ScreenZoom.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace kwolte;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs program with extra environment settings; its standard output goes to
// outFile when one is given. Returns the wall time in milliseconds.
double runOnce(const char* program, std::vector<std::string> args, const std::vector<std::string>& settings,
               const char* outFile = nullptr)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.insert(env.end(), settings.begin(), settings.end());
    std::vector<char*> envp, argv{const_cast<char*>(program)};
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFile)
        posix_spawn_file_actions_addopen(&actions, 1, outFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program, status);
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The child: one main window at the given zoom, loaded again and again.
int measureLoad(int argc, char** argv, double zoom)
{
    settleZoom(Zoom{false, zoom}, screenRoomBeforeStart(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY")));
    QApplication app(argc, argv);
    zoomHandedOver();
    const QString appDir = QStringLiteral(KWOLTE_APP_DIR);
    BenchMainWindow rig(appDir);
    MainWindow& window = rig.window;
    app.processEvents();

    std::vector<double> load, drawn;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer t;
        t.start();
        window.load();
        load.push_back(double(t.nsecsElapsed()) / 1e6);
        window.repaint();
        drawn.push_back(double(t.nsecsElapsed()) / 1e6);
        app.processEvents();
    }
    std::printf("%.2f %.2f\n", median(load), median(drawn));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--load") == 0)
        return measureLoad(argc, argv, std::atof(argv[2]));

    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    const std::vector<std::string> design{"KWOLTE_ZOOM=1"}, zoomed{"KWOLTE_ZOOM=2.4"};
    std::vector<double> floorMs, designMs, zoomedMs;
    runOnce(PROBE_FLOOR, {}, {});  // warm the file cache
    runOnce(PROBE_KWOLTE, {}, zoomed);
    for (int i = 0; i < runs; ++i) {
        floorMs.push_back(runOnce(PROBE_FLOOR, {}, {}));
        designMs.push_back(runOnce(PROBE_KWOLTE, {}, design));
        zoomedMs.push_back(runOnce(PROBE_KWOLTE, {}, zoomed));
    }
    const double f = median(floorMs), d = median(designMs), z = median(zoomedMs);
    std::printf("start-up to the first window (medians of %d interleaved runs): floor %.1f ms, zoom 1 %.1f ms, "
                "zoom 2.4 %.1f ms; zoom 2.4 / zoom 1 = %.2f, zoom 2.4 / floor = %.2f\n",
                runs, f, d, z, z / d, z / f);

    char outFile[] = "/tmp/zoom_bench.XXXXXX";
    const int fd = mkstemp(outFile);
    if (fd < 0) {
        std::perror("mkstemp");
        return 1;
    }
    close(fd);
    const std::string screenFile = std::string(outFile) + ".screen.json";
    if (FILE* screen = std::fopen(screenFile.c_str(), "w")) {
        std::fputs("{\"screens\": [{\"name\": \"qhd\", \"x\": 0, \"y\": 0, \"width\": 2560, \"height\": 1440, "
                   "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n",
                   screen);
        std::fclose(screen);
    }
    const std::string platform = "QT_QPA_PLATFORM=offscreen:configfile=" + screenFile;
    double load[2] = {}, drawn[2] = {};
    const char* zooms[2] = {"1", "2.4"};
    for (int k = 0; k < 2; ++k) {
        runOnce(argv[0], {"--load", zooms[k]}, {platform}, outFile);
        FILE* in = std::fopen(outFile, "r");
        if (!in || std::fscanf(in, "%lf %lf", &load[k], &drawn[k]) != 2) {
            std::fprintf(stderr, "no figures from the Load at zoom %s\n", zooms[k]);
            return 1;
        }
        std::fclose(in);
    }
    std::remove(outFile);
    std::remove(screenFile.c_str());
    std::printf("one whole Load (medians of 30): zoom 1 %.2f ms, zoom 2.4 %.2f ms, ratio %.2f; "
                "with the window drawn: zoom 1 %.2f ms, zoom 2.4 %.2f ms, ratio %.2f\n",
                load[0], load[1], load[1] / load[0], drawn[0], drawn[1], drawn[1] / drawn[0]);
    return 0;
}

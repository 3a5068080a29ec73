// The program at rest beside the floor, all four in one run and at the same
// time: the floor (a minimal Qt Widgets program showing one window), the
// program with a tune playing (SDL's dummy driver) that it played before, so
// it comes from its recording, the same with a tune it has never played (the
// first pass is synthesised and recorded), and the program without sound. The
// recording is made first by a run on SDL's disk driver going flat out. Each
// is started, brought to rest, and its CPU time over the same
// stretch is read from /proc (its own run time, so a busy machine does not
// inflate it), per thread for the program with music; then its peak memory.
// The program's probe also says how long the intro's timer takes to bring the
// main window and the name box on screen.
//
//   xvfb-run -a build/bench/app/idle_bench [seconds]
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Probe {
    Probe(const char* label, std::vector<std::string> argv, std::vector<std::string> env)
        : label(label), argv(std::move(argv)), env(std::move(env))
    {
    }
    const char* label;
    std::vector<std::string> argv;
    std::vector<std::string> env;  // added to the environment
    pid_t pid = -1;
    int out = -1;
    std::map<std::string, double> said;  // "main-window" -> ms
    bool atRest = false;
};

std::vector<pid_t> started;

void killAll()
{
    for (pid_t pid : started) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    started.clear();
}

void onSignal(int)
{
    for (pid_t pid : started)
        kill(pid, SIGKILL);
    _exit(1);
}

void start(Probe& p)
{
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        if (chdir(KWOLTE_APP_DIR) != 0)
            _exit(126);
        for (const std::string& e : p.env)
            putenv(strdup(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : p.argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    p.pid = pid;
    p.out = fds[0];
    started.push_back(pid);
}

// Reads what the probes say until each is at rest.
bool waitForRest(std::vector<Probe*> probes, int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::map<int, std::string> pending;
    for (;;) {
        bool all = true;
        for (Probe* p : probes)
            all = all && p->atRest;
        if (all)
            return true;
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
        if (left <= 0)
            return false;
        std::vector<pollfd> fds;
        for (Probe* p : probes)
            fds.push_back({p->out, POLLIN, 0});
        if (poll(fds.data(), fds.size(), left) <= 0)
            continue;
        for (size_t i = 0; i < probes.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buf[512];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                std::fprintf(stderr, "%s ended early\n", probes[i]->label);
                return false;
            }
            std::string& text = pending[fds[i].fd];
            text.append(buf, size_t(n));
            for (size_t nl; (nl = text.find('\n')) != std::string::npos; text.erase(0, nl + 1)) {
                std::istringstream line(text.substr(0, nl));
                std::string word;
                double ms = 0;
                line >> word >> ms;
                if (word == "at-rest")
                    probes[i]->atRest = true;
                else
                    probes[i]->said[word] = ms;
            }
        }
    }
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Nanoseconds on a CPU, per thread (name -> ns, threads of one name added).
std::map<std::string, double> threadTimes(pid_t pid)
{
    std::map<std::string, double> result;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d)
        return result;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string task = dir + "/" + e->d_name;
        std::string name = readFile(task + "/comm");
        name.erase(std::remove(name.begin(), name.end(), '\n'), name.end());
        const double ns = std::atof(readFile(task + "/schedstat").c_str());
        result[name] += ns;
    }
    closedir(d);
    return result;
}

double total(const std::map<std::string, double>& t)
{
    double sum = 0;
    for (const auto& [name, ns] : t)
        sum += ns;
    return sum;
}

double peakMiB(pid_t pid)
{
    std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

} // namespace

// A recording in the folder, within the time given.
bool recordingAppears(const std::filesystem::path& folder, int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".tune")
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    char heardTemplate[] = "/tmp/kwolte-idle-heard-XXXXXX";
    char newTemplate[] = "/tmp/kwolte-idle-new-XXXXXX";
    const std::string heardCache = mkdtemp(heardTemplate) ? heardTemplate : "";
    const std::string newCache = mkdtemp(newTemplate) ? newTemplate : "";
    if (heardCache.empty() || newCache.empty()) {
        std::perror("mkdtemp");
        return 1;
    }
    struct Tidy {
        std::string a, b;
        ~Tidy()
        {
            std::error_code error;
            std::filesystem::remove_all(a, error);
            std::filesystem::remove_all(b, error);
        }
    } tidy{heardCache, newCache};

    Probe warmUp{"warm-up", {PROBE_REST}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null",
                                           "SDL_DISKAUDIODELAY=0", "XDG_CACHE_HOME=" + heardCache}};
    start(warmUp);
    const bool recorded = recordingAppears(heardCache + "/kwolte/tunes", 120000);
    killAll();
    if (!recorded) {
        std::fprintf(stderr, "the start tune was not recorded\n");
        return 1;
    }

    Probe floor{"floor", {PROBE_FLOOR, "--stay"}, {}};
    Probe music{"kwolte with music", {PROBE_REST}, {"SDL_AUDIODRIVER=dummy", "XDG_CACHE_HOME=" + heardCache}};
    Probe fresh{"kwolte with a new tune", {PROBE_REST}, {"SDL_AUDIODRIVER=dummy", "XDG_CACHE_HOME=" + newCache}};
    Probe quiet{"kwolte without music", {PROBE_REST}, {"SDL_AUDIODRIVER=kwolte_no_sound", "XDG_CACHE_HOME=" + newCache}};
    const std::vector<Probe*> all{&floor, &music, &fresh, &quiet};
    for (Probe* p : all)
        start(*p);
    if (!waitForRest(all, 60000)) {
        std::fprintf(stderr, "the probes did not come to rest\n");
        killAll();
        return 1;
    }
    // Let what the start-up left behind settle first.
    std::this_thread::sleep_for(std::chrono::seconds(3));

    std::map<pid_t, std::map<std::string, double>> before;
    for (Probe* p : all)
        before[p->pid] = threadTimes(p->pid);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double wallNs = double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count());
    std::map<pid_t, std::map<std::string, double>> after;
    std::map<pid_t, double> peak;
    for (Probe* p : all) {
        after[p->pid] = threadTimes(p->pid);
        peak[p->pid] = peakMiB(p->pid);
    }
    killAll();

    auto share = [&](const Probe& p) { return 100.0 * (total(after[p.pid]) - total(before[p.pid])) / wallNs; };
    std::printf("idle for %.0f s: floor %.2f %%, kwolte without music %.2f %%, kwolte with music %.2f %% of one core "
                "(a tune played before); a tune played for the first time %.2f %%\n",
                wallNs / 1e9, share(floor), share(quiet), share(music), share(fresh));
    auto threads = [&](const char* label, const Probe& p) {
        std::printf("  threads of kwolte %s:", label);
        for (const auto& [name, ns] : after[p.pid]) {
            const double was = before[p.pid].count(name) ? before[p.pid][name] : 0;
            std::printf(" %s %.2f %%;", name.c_str(), 100.0 * (ns - was) / wallNs);
        }
        std::printf("\n");
    };
    threads("with music", music);
    threads("with a first-time tune", fresh);
    std::printf("peak memory: floor %.1f MiB, kwolte with music %.1f MiB (floor + %.1f MiB), without music %.1f MiB "
                "(floor + %.1f MiB); with a first-time tune %.1f MiB (floor + %.1f MiB)\n",
                peak[floor.pid], peak[music.pid], peak[music.pid] - peak[floor.pid], peak[quiet.pid],
                peak[quiet.pid] - peak[floor.pid], peak[fresh.pid], peak[fresh.pid] - peak[floor.pid]);
    auto after_ = [&](const char* what) {
        return music.said.count(what) && music.said.count("intro-timer") ? music.said[what] - music.said["intro-timer"] : -1;
    };
    std::printf("intro's timer to the main window on screen %.0f ms, to the name box on screen %.0f ms (with music)\n",
                after_("main-window"), after_("name-box"));
    return 0;
}

// The program at rest beside the floor, all in one run and at the same time:
// the floor (a minimal Qt Widgets program showing one window), the program
// with music on its first run (a home of its own, empty), the same on a later
// run (a home an earlier run has used), the program with a tune a parent put
// there (no rendering beside it, so it is synthesised) and the program without
// sound; the music plays on SDL's dummy driver. Each is started, brought to
// rest, and its CPU time over the same stretch is read from /proc (its own run
// time, so a busy machine does not inflate it), per thread for the program
// with music; then its peak memory, and what it wrote to its home. The
// program's probe also says how long the intro's timer takes to bring the main
// window and the name box on screen.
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

// Files under a folder and their bytes, links not followed.
struct Written {
    int files = 0;
    std::uintmax_t bytes = 0;
    std::string first;  // one of them, to say what it was
};

Written writtenUnder(const std::filesystem::path& folder)
{
    Written w;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        ++w.files;
        w.bytes += it->file_size(error);
        if (w.first.empty())
            w.first = std::filesystem::relative(it->path(), folder, error).string();
    }
    return w;
}

std::string said(const Written& w)
{
    if (w.files == 0)
        return "nothing";
    char text[512];
    std::snprintf(text, sizeof text, "%d files, %.1f KiB (%s ...)", w.files, double(w.bytes) / 1024, w.first.c_str());
    return text;
}

std::string tempFolder(const char* name)
{
    std::string pattern = std::string("/tmp/kwolte-idle-") + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// A data folder like the program's, whose tunes have no rendering beside
// them: a parent's own tunes, synthesised.
bool lay(const std::filesystem::path& data)
{
    namespace fs = std::filesystem;
    const fs::path program(KWOLTE_APP_DIR);
    std::error_code error;
    fs::create_directory_symlink(program / "Beeld", data / "Beeld", error);
    if (!error)
        fs::create_directory_symlink(program / "Data", data / "Data", error);
    if (!error)
        fs::create_directory(data / "Geluid", error);
    for (auto it = fs::directory_iterator(program / "Geluid", error); !error && it != fs::directory_iterator();
         it.increment(error))
        if (it->path().extension() != ".ogg")
            fs::create_symlink(it->path(), data / "Geluid" / it->path().filename(), error);
    return !error;
}

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    const std::string firstHome = tempFolder("first"), laterHome = tempFolder("later"),
                      parentHome = tempFolder("parent"), quietHome = tempFolder("quiet"), parentData = tempFolder("data");
    struct Tidy {
        std::vector<std::string> folders;
        ~Tidy()
        {
            std::error_code error;
            for (const std::string& f : folders)
                std::filesystem::remove_all(f, error);
        }
    } tidy{{firstHome, laterHome, parentHome, quietHome, parentData}};
    if (!lay(parentData)) {
        std::fprintf(stderr, "could not lay out a data folder in %s\n", parentData.c_str());
        return 1;
    }
    auto home = [](const std::string& h) { return std::vector<std::string>{"HOME=" + h, "XDG_CACHE_HOME=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME="}; };
    auto with = [](std::vector<std::string> env, std::initializer_list<std::string> more) {
        env.insert(env.end(), more);
        return env;
    };

    // The earlier run of the later one: to rest, a few seconds of music, ended.
    Probe earlier{"earlier run", {PROBE_REST}, with(home(laterHome), {"SDL_AUDIODRIVER=dummy"})};
    start(earlier);
    const bool rested = waitForRest({&earlier}, 60000);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    killAll();
    if (!rested) {
        std::fprintf(stderr, "the earlier run did not come to rest\n");
        return 1;
    }

    Probe floor{"floor", {PROBE_FLOOR, "--stay"}, {}};
    Probe music{"kwolte with music", {PROBE_REST}, with(home(firstHome), {"SDL_AUDIODRIVER=dummy"})};
    Probe later{"kwolte with music, a later run", {PROBE_REST}, with(home(laterHome), {"SDL_AUDIODRIVER=dummy"})};
    Probe parent{"kwolte with a parent's tune", {PROBE_REST},
                 with(home(parentHome), {"SDL_AUDIODRIVER=dummy", "KWOLTE_PROBE_DATA=" + parentData})};
    Probe quiet{"kwolte without music", {PROBE_REST}, with(home(quietHome), {"SDL_AUDIODRIVER=kwolte_no_sound"})};
    const Written laterBefore = writtenUnder(laterHome);
    const std::vector<Probe*> all{&floor, &music, &later, &parent, &quiet};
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
                "(its first run), %.2f %% (a later run); a parent's own tune (synthesised) %.2f %%\n",
                wallNs / 1e9, share(floor), share(quiet), share(music), share(later), share(parent));
    auto threads = [&](const char* label, const Probe& p) {
        std::printf("  threads of kwolte %s:", label);
        for (const auto& [name, ns] : after[p.pid]) {
            const double was = before[p.pid].count(name) ? before[p.pid][name] : 0;
            std::printf(" %s %.2f %%;", name.c_str(), 100.0 * (ns - was) / wallNs);
        }
        std::printf("\n");
    };
    threads("with music", music);
    threads("with a parent's own tune", parent);
    const double f = peak[floor.pid];
    std::printf("peak memory: floor %.1f MiB, kwolte with music %.1f MiB (floor + %.1f MiB) on its first run, "
                "%.1f MiB (floor + %.1f MiB) on a later run, without music %.1f MiB (floor + %.1f MiB); "
                "with a parent's own tune %.1f MiB (floor + %.1f MiB)\n",
                f, peak[music.pid], peak[music.pid] - f, peak[later.pid], peak[later.pid] - f, peak[quiet.pid],
                peak[quiet.pid] - f, peak[parent.pid], peak[parent.pid] - f);
    const Written laterAfter = writtenUnder(laterHome);
    std::printf("written to the home: with music %s on its first run; the earlier run %s, the later run %d files "
                "more; without music %s; with a parent's own tune %s\n",
                said(writtenUnder(firstHome)).c_str(), said(laterBefore).c_str(), laterAfter.files - laterBefore.files,
                said(writtenUnder(quietHome)).c_str(), said(writtenUnder(parentHome)).c_str());
    auto after_ = [&](const char* what) {
        return music.said.count(what) && music.said.count("intro-timer") ? music.said[what] - music.said["intro-timer"] : -1;
    };
    std::printf("intro's timer to the main window on screen %.0f ms, to the name box on screen %.0f ms (with music)\n",
                after_("main-window"), after_("name-box"));
    return 0;
}

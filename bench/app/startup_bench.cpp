// Runs each probe many times and compares the program's start-up with the floor:
// time from exec to the first window on screen, the CPU time the process used
// by then (user + system; a busy machine stretches the clock time, hardly
// this), and peak memory.
//
//   xvfb-run -a build/bench/app/startup_bench [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

struct Run {
    double ms;
    double cpuMs;
    long maxRssKb;
};

static Run runOnce(const char* program)
{
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(program), nullptr};
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program, status);
        std::exit(1);
    }
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return {std::chrono::duration<double, std::milli>(end - start).count(), ms(usage.ru_utime) + ms(usage.ru_stime),
            usage.ru_maxrss};
}

static double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    std::vector<double> floorMs, kwolteMs, floorCpu, kwolteCpu, floorKb, kwolteKb;
    runOnce(PROBE_FLOOR);  // warm the file cache for both
    runOnce(PROBE_KWOLTE);
    for (int i = 0; i < runs; ++i) {
        // Interleaved, so a busy moment of the machine hits both alike.
        Run f = runOnce(PROBE_FLOOR);
        Run k = runOnce(PROBE_KWOLTE);
        floorMs.push_back(f.ms);
        kwolteMs.push_back(k.ms);
        floorCpu.push_back(f.cpuMs);
        kwolteCpu.push_back(k.cpuMs);
        floorKb.push_back(double(f.maxRssKb));
        kwolteKb.push_back(double(k.maxRssKb));
    }
    const double fm = median(floorMs), km = median(kwolteMs);
    const double fc = median(floorCpu), kc = median(kwolteCpu);
    const double fk = median(floorKb), kk = median(kwolteKb);
    std::printf("runs: %d\n", runs);
    std::printf("start-up to first window: floor %.1f ms, kwolte %.1f ms, ratio %.2f\n", fm, km, km / fm);
    std::printf("CPU time to first window: floor %.1f ms, kwolte %.1f ms, ratio %.2f\n", fc, kc, kc / fc);
    std::printf("peak memory: floor %.1f MiB, kwolte %.1f MiB, extra %.1f MiB\n", fk / 1024, kk / 1024,
                (kk - fk) / 1024);
    return 0;
}

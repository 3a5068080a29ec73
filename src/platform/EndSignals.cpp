#include "EndSignals.h"

#include <QSocketNotifier>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace kwolte {

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

// Made once per process and never closed: a handler may still run on another
// thread while an EndSignals goes, and must never write into a descriptor
// number that has since been given to another file.
int g_endPipe[2] = {-1, -1};    // to the event loop
int g_watchPipe[2] = {-1, -1};  // to the watchdog
std::atomic<bool> g_listening{false};  // an EndSignals runs the end
std::atomic<bool> g_woken{false};      // the watchdog counts down
std::atomic<int> g_graceMs{EndSignals::GraceMs};

extern "C" void onEndSignal(int signal)
{
    const int savedErrno = errno;
    if (!g_woken.exchange(true)) {
        const auto number = static_cast<unsigned char>(signal);
        [[maybe_unused]] const auto written = ::write(g_watchPipe[1], &number, 1);
    }
    if (g_listening.load()) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(g_endPipe[1], &byte, 1);
    }
    errno = savedErrno;
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "een signaal";
    }
}

// Sleeps until the first signal, then gives the orderly end its time. Nothing
// here takes a lock the stuck thread might hold: no allocation, no Qt.
void watch()
{
    unsigned char signal = 0;
    for (;;) {
        const ssize_t n = ::read(g_watchPipe[0], &signal, 1);
        if (n == 1)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        return;
    }
    const int graceMs = g_graceMs.load();
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += graceMs / 1000;
    deadline.tv_nsec += long(graceMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
    char line[160];
    const int length = std::snprintf(line, sizeof line,
                                     "kwolte: na %s niet binnen %d s netjes gestopt; het programma wordt nu afgebroken\n",
                                     signalName(signal), (graceMs + 999) / 1000);
    if (length > 0) {
        [[maybe_unused]] const auto written =
            ::write(STDERR_FILENO, line, size_t(std::min(length, int(sizeof line) - 1)));
    }
    ::_exit(128 + signal);
}

bool openPipe(int fds[2], bool readBlocks)
{
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);  // a handler never waits
    if (!readBlocks)
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    return true;
}

// The pipes and the watchdog, once per process. False when they cannot be
// had; the signals then keep their default action.
bool setUpOnce()
{
    if (!openPipe(g_endPipe, false) || !openPipe(g_watchPipe, true))
        return false;
    // The watchdog takes no signal: it only ever sleeps, and none may wake it early.
    sigset_t all, old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    bool started = true;
    try {
        std::thread(watch).detach();
    } catch (const std::system_error&) {
        started = false;
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return started;
}

} // namespace

EndSignals::EndSignals(std::function<void()> end, QObject* parent, int graceMs)
    : QObject(parent), m_end(std::move(end))
{
    static const bool ready = setUpOnce();
    if (!ready)
        return;
    g_graceMs = graceMs;
    char byte;
    while (::read(g_endPipe[0], &byte, 1) > 0) {
    }
    m_notifier = new QSocketNotifier(g_endPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char b;
        while (::read(g_endPipe[0], &b, 1) > 0) {
        }
        if (m_end) {
            auto end = std::move(m_end);
            m_end = nullptr;
            end();
        }
    });
    g_listening = true;
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : Signals)
        ::sigaction(s, &action, nullptr);
}

EndSignals::~EndSignals()
{
    // The handlers stay: from now on a signal only wakes the watchdog. Putting
    // back the default action would let a signal during the program's own
    // teardown end it with the signal's status instead of its own.
    g_listening = false;
    if (m_notifier)
        m_notifier->setEnabled(false);
}

} // namespace kwolte

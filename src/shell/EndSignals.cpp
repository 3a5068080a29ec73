/*
 * Carries a signal out of the handler, where few calls are allowed, into Qt's event loop through a
 * socket pair. The callback runs at most once. If the pair cannot be made, the signals keep their
 * earlier handling.
 */
#include "EndSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kwolte {

namespace {

int g_pipe[2] = {-1, -1};
constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onEndSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
}

} // namespace

EndSignals::EndSignals(std::function<void()> end, QObject* parent) : QObject(parent), m_end(std::move(end))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        while (::read(g_pipe[1], &byte, 1) > 0) {
        }
        if (m_end) {
            // Emptied before the call, so a signal arriving while end() runs cannot start it
            // again.
            auto end = std::move(m_end);
            m_end = nullptr;
            end();
        }
    });
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : Signals)
        ::sigaction(s, &action, nullptr);
}

EndSignals::~EndSignals()
{
    // Handlers go first, so a late signal never writes to a closed descriptor.
    for (int s : Signals)
        ::signal(s, SIG_DFL);
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace kwolte

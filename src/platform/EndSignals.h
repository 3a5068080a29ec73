#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace kwolte {

// Turns SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, a desktop log-out) into an
// orderly end on the interface thread: the signal handler only writes a byte
// into a pipe, and the event loop runs the end when it reads it.
//
// The end always comes, whatever the interface thread is stuck in (a file
// that blocks, a device, a driver): the first of these signals also wakes a
// watchdog thread, and when the process is still there graceMs later it
// writes one line to standard error and ends the process with status
// 128 + the signal's number, as the signal's own default would have.
//
// Once this object is gone the program is ending on its own: the signals no
// longer end it (its exit status stays its own), they only wake the watchdog,
// so an end that hangs still comes.
class EndSignals : public QObject {
public:
#if defined(__SANITIZE_ADDRESS__)
    // An instrumented build ends several times slower.
    static constexpr int GraceMs = 20000;
#else
    static constexpr int GraceMs = 5000;
#endif

    explicit EndSignals(std::function<void()> end, QObject* parent = nullptr, int graceMs = GraceMs);
    ~EndSignals() override;

private:
    std::function<void()> m_end;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace kwolte

#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace kwolte {

// Turns SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C, a desktop log-out) into an
// orderly end on the interface thread: the signal handler only writes a byte
// into a pipe, and the event loop runs the end when it reads it.
class EndSignals : public QObject {
public:
    explicit EndSignals(std::function<void()> end, QObject* parent = nullptr);
    ~EndSignals() override;

private:
    std::function<void()> m_end;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace kwolte

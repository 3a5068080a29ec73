#pragma once

#include "ClassServer.h"

#include <memory>
#include <thread>

namespace kwolte {

// The pauses between tries while the class server cannot be reached.
struct ClassSendPauses {
    int firstMs = 1000;
    int longestMs = 60000;
};

// Hands what this computer stored for its class to the class server, in the
// order it was played, on a thread of its own: the game never waits for the
// network. It wakes when the history stored something for the class (poke())
// and once at the start, for what earlier runs left. A server that is down,
// slow, refusing or unreachable leaves the exercises waiting in the history
// (marked unsent); they are tried again after a pause that doubles up to a
// minute, and at the next poke. Nothing runs while nothing waits.
class ClassSender {
public:
    static constexpr int BatchSize = 100;
    // The end waits this long for a send under way or a connection being
    // made (each bounded by the server's statement timeout and libpq's
    // connect timeout); then the thread is left to the end of the process,
    // touching nothing but what it owns. Nothing is lost either way: an
    // exercise is marked sent only after the server took it.
    static constexpr int EndBoundMs = 1500;

    using Pauses = ClassSendPauses;

    ClassSender(const QString& historyFile, const QString& service, const QString& klass, Pauses pauses = {});
    ~ClassSender();
    ClassSender(const ClassSender&) = delete;
    ClassSender& operator=(const ClassSender&) = delete;

    // Something new waits; thread-safe.
    void poke();
    // Starts the end without waiting for it: no new send begins. What is
    // stored later waits for the next run.
    void finish();

    // For tests and benchmarks: waits until a pass found nothing left to send
    // (true), or until timeoutMs passed (false).
    bool waitUntilAllSent(int timeoutMs);
    // What the last try met; none after a pass that sent everything.
    ClassProblem lastProblem() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace kwolte

#pragma once

namespace kwolte {

// A modal box inside a tick runs a nested event loop in which the same timer can
// fire again; every tick handler starts with a guard so it is never re-entered.
//
//     TickGuard guard(m_tickBusy);
//     if (!guard) return;
class TickGuard {
public:
    explicit TickGuard(bool& busy) : m_busy(busy), m_entered(!busy) { if (m_entered) m_busy = true; }
    ~TickGuard() { if (m_entered) m_busy = false; }
    TickGuard(const TickGuard&) = delete;
    TickGuard& operator=(const TickGuard&) = delete;

    explicit operator bool() const { return m_entered; }

private:
    bool& m_busy;
    bool m_entered;
};

} // namespace kwolte

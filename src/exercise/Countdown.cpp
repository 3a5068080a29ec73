/*
 * Counts seconds up from 1 and starts over once the maximum is reached.
 */
#include "Countdown.h"

namespace kwolte {

void Countdown::setUp(int max, bool timed)
{
    m_max = max;
    if (timed) {
        m_next = 1;
        m_value = 0;
    }
}

Countdown::Tick Countdown::tick()
{
    if (!m_next)
        m_next = 1;
    m_value = *m_next;
    // With a maximum of 7, the seventh tick returns TimeUp and value() already reads 0.
    if (*m_next == m_max) {
        m_next = 1;
        m_value = 0;
        return Tick::TimeUp;
    }
    ++*m_next;
    return Tick::Counting;
}

} // namespace kwolte

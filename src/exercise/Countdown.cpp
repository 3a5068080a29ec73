#include "Countdown.h"

namespace kwolte {

void Countdown::setUp(int max, bool timed)
{
    m_max = max;
    if (timed) {
        m_tijd = 1;
        m_value = 0;
    }
}

Countdown::Tick Countdown::tick()
{
    if (!m_tijd)
        m_tijd = 1;
    m_value = *m_tijd;
    if (*m_tijd == m_max) {
        m_tijd = 1;
        m_value = 0;
        return Tick::TimeUp;
    }
    ++*m_tijd;
    return Tick::Counting;
}

} // namespace kwolte

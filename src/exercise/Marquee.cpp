/*
 * Rotates the caption by one character; an empty caption stays empty.
 */
#include "Marquee.h"

namespace kwolte {

const QString& Marquee::tick()
{
    if (!m_text.isEmpty())
        m_text = m_text.mid(1) + m_text.at(0);
    return m_text;
}

} // namespace kwolte

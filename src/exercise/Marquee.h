#pragma once

#include <QString>

namespace kwolte {

// The caption that scrolls the title right to left, one character a tick.
class Marquee {
public:
    void reset(const QString& title) { m_text = QString(30, QLatin1Char(' ')) + title; }
    // Moves the first character to the end and returns the new caption.
    const QString& tick();
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace kwolte

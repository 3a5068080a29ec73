#pragma once

#include <QEvent>
#include <QObject>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

// Ends the process the moment a window is first exposed: the start-up is over
// when the player can see the first window. Told to stay, it says "at-rest"
// on its output instead and lets the program run on (for idle_bench).
class ExposeExit : public QObject {
public:
    explicit ExposeExit(bool stay = false) : m_stay(stay) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched) &&
            static_cast<QWindow*>(watched)->isExposed()) {
            if (!m_stay)
                _exit(0);
            if (!m_told) {
                m_told = true;
                std::printf("at-rest\n");
                std::fflush(stdout);
            }
        }
        return false;
    }

private:
    bool m_stay;
    bool m_told = false;
};

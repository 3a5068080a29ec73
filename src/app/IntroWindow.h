#pragma once

#include "ControlTable.h"

#include <QFrame>
#include <QTimer>

namespace kwolte {

// frmIntro: the maker's logo and the title, alone on the screen for three
// seconds. Its first tick says the time is up, once: the start-up sequence runs
// from there, and ticks that arrive while it runs (the name question waits for
// the player) do nothing.
class IntroWindow : public QFrame {
    Q_OBJECT
public:
    explicit IntroWindow(QWidget* parent = nullptr);

    void timer1Tick();
    QTimer& timer1() { return m_timer1; }
    const ControlSet& controls() const { return m_c; }

Q_SIGNALS:
    void timeUp();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ControlSet m_c;
    QTimer m_timer1;
    bool m_started = false;
};

} // namespace kwolte

#pragma once

#include "ControlTable.h"

#include <QFrame>
#include <QTimer>

#include <functional>

namespace kwolte {

// frmIntro: the maker's logo and the title, alone on the screen for three
// seconds. Its first tick runs the start-up sequence; ticks that arrive while the
// sequence runs (the name question waits for the player) do nothing.
class IntroWindow : public QFrame {
    Q_OBJECT
public:
    explicit IntroWindow(std::function<void()> startUp, QWidget* parent = nullptr);

    void timer1Tick();
    QTimer& timer1() { return m_timer1; }
    const ControlSet& controls() const { return m_c; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_startUp;
    ControlSet m_c;
    QTimer m_timer1;
    bool m_started = false;
};

} // namespace kwolte

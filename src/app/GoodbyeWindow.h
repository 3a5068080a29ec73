#pragma once

#include "AppInfo.h"
#include "ControlTable.h"

#include <QTimer>
#include <QWidget>

namespace kwolte {

class Desktop;

// frmEinde: thanks the player by name and ends the program 3500 ms after its Load.
class GoodbyeWindow : public QWidget {
    Q_OBJECT
public:
    GoodbyeWindow(const AppPaths& paths, const QString& playerName, Desktop& desktop, QWidget* parent = nullptr);

    void timer1Tick();
    QTimer& timer1() { return m_timer1; }
    const ControlSet& controls() const { return m_c; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Desktop& m_desktop;
    ControlSet m_c;
    QTimer m_timer1;
};

} // namespace kwolte

#pragma once

#include <QObject>

class QWidget;

namespace kwolte {

// Window managers such as openbox keep a minimise button whatever the window
// asks for, and a child on a desktop without a task bar cannot find a
// minimised game again: a window kept this way comes back maximised at once.
class StayMaximised final : public QObject {
public:
    static void keep(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit StayMaximised(QWidget* window);
    QWidget* m_window;
};

} // namespace kwolte

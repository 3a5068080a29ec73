#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kwolte {

// Holds back the keys and clicks meant for one window while it lives. Events
// queued behind the Enter that closes a box are delivered before the box's
// caller goes on; this keeps them from reaching the window too early.
class InputHold : public QObject {
public:
    explicit InputHold(QWidget* window);
    ~InputHold() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace kwolte

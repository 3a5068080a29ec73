#pragma once

#include <QWidget>

#include <memory>

namespace kwolte {

class WindowFilter;

// Holds back the keys and clicks meant for one window while it lives. Events
// queued behind the Enter that closes a box are delivered before the box's
// caller goes on; this keeps them from reaching the window too early. The box
// itself, a window of its own, is not held.
class InputHold {
public:
    explicit InputHold(QWidget* window);
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

private:
    std::unique_ptr<WindowFilter> m_filter;
};

} // namespace kwolte

#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QWindow;

namespace kwolte {

// An event filter over one window alone: its widgets (also those added
// later) and, once it has one, its window-system window, which sees a touch
// before Qt picks a widget for it (or none). Events meant for other windows,
// the boxes it opens included, never pass here.
class WindowFilter : public QObject {
public:
    // True from the handler: the event stops here.
    using Handler = std::function<bool(QObject* watched, QEvent* event)>;

    // Gone, it is gone from every object it watched (Qt drops a deleted filter).
    WindowFilter(QWidget* window, Handler handler, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchTree(QWidget* widget);
    void watchHandle();

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    Handler m_handler;
};

} // namespace kwolte

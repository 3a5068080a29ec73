#pragma once

#include "Stage.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace kwolte {

// Each window exists at most once. get() creates it hidden (its constructor is
// its Load); show() brings an open window to the front; hide() keeps it with its
// state and timers; close() discards it, so the next show loads it afresh.
template <class W>
class SingleWindow {
public:
    explicit SingleWindow(std::function<W*()> make) : m_make(std::move(make)) {}
    ~SingleWindow() { delete m_window.data(); }
    SingleWindow(const SingleWindow&) = delete;
    SingleWindow& operator=(const SingleWindow&) = delete;

    W* get()
    {
        if (!m_window)
            m_window = m_make();
        return m_window;
    }

    W* show() { return bringForward(&QWidget::show); }
    // Filling the screen first, so that it does so with or without a window manager.
    W* showMaximized()
    {
        if (!get()->isVisible())
            fillAvailableScreen(get());
        return bringForward(&QWidget::showMaximized);
    }

    void hide()
    {
        if (m_window)
            m_window->hide();
    }

    void close()
    {
        if (!m_window)
            return;
        W* w = m_window;
        m_window = nullptr;
        w->hide();
        w->deleteLater();
    }

    // Discards the window at once; not from inside one of its own handlers.
    void destroy()
    {
        W* w = m_window;
        m_window = nullptr;
        delete w;
    }

    bool isOpen() const { return !m_window.isNull(); }
    W* window() const { return m_window; }

private:
    W* bringForward(void (QWidget::*showIt)())
    {
        W* w = get();
        (w->*showIt)();
        w->raise();
        w->activateWindow();
        return w;
    }

    std::function<W*()> m_make;
    QPointer<W> m_window;
};

} // namespace kwolte

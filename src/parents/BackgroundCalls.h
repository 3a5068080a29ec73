#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kwolte {

// Work that may wait on the network (the class server), run on a thread of
// its own; its answer is handed to `done` on the window's thread. A window
// closed before the answer comes is never told: the thread owns everything
// it touches and finishes alone.
class BackgroundCalls : public QObject {
public:
    explicit BackgroundCalls(QObject* parent) : QObject(parent), m_poll(new QTimer(this))
    {
        m_poll->setInterval(50);
        connect(m_poll, &QTimer::timeout, this, &BackgroundCalls::collect);
    }

    template <class T>
    void run(std::function<T()> work, std::function<void(const T&)> done)
    {
        auto box = std::make_shared<Box<T>>();
        std::thread([box, work = std::move(work)] {
            T value = work();
            std::lock_guard<std::mutex> lock(box->mutex);
            box->value = std::move(value);
        }).detach();
        m_waiting.push_back([box, done = std::move(done)] {
            std::optional<T> value;
            {
                std::lock_guard<std::mutex> lock(box->mutex);
                value = std::move(box->value);
            }
            if (!value)
                return false;
            done(*value);
            return true;
        });
        m_poll->start();
    }

    bool busy() const { return !m_waiting.empty(); }

private:
    template <class T>
    struct Box {
        std::mutex mutex;
        std::optional<T> value;
    };

    void collect()
    {
        // An answer may start another call: the list is walked by index.
        for (std::size_t i = 0; i < m_waiting.size();) {
            auto answered = std::move(m_waiting[i]);
            m_waiting.erase(m_waiting.begin() + std::ptrdiff_t(i));
            if (!answered()) {
                m_waiting.insert(m_waiting.begin() + std::ptrdiff_t(i), std::move(answered));
                ++i;
            }
        }
        if (m_waiting.empty())
            m_poll->stop();
    }

    QTimer* m_poll;
    std::vector<std::function<bool()>> m_waiting;
};

} // namespace kwolte

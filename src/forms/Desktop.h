#pragma once

#include <QUrl>

#include <functional>
#include <vector>

namespace kwolte {

// What the windows ask of the desktop itself: hand a link to the system, and end
// the program at once.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void openLink(const QUrl& url) = 0;
    virtual void endProgram() = 0;
};

// The real desktop. Ending runs the registered shutdown steps (the music stops)
// and leaves every event loop, nested ones included.
class SystemDesktop final : public Desktop {
public:
    void openLink(const QUrl& url) override;
    void endProgram() override;
    void onEnd(std::function<void()> step) { m_endSteps.push_back(std::move(step)); }

private:
    std::vector<std::function<void()>> m_endSteps;
};

} // namespace kwolte

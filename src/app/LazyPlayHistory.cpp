#include "LazyPlayHistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace kwolte {

namespace {

// Watches the application for the first exposed window, then hands over once.
class FirstExpose final : public QObject {
public:
    FirstExpose(QCoreApplication& app, std::function<void()> then) : QObject(&app), m_then(std::move(then))
    {
        app.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !m_done) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                m_done = true;
                // After this pass has drawn the window.
                QTimer::singleShot(0, parent(), m_then);
                deleteLater();
            }
        }
        return false;
    }

private:
    std::function<void()> m_then;
    bool m_done = false;
};

} // namespace

LazyPlayHistory::LazyPlayHistory(const QString& libraryFolder, PlayHistoryStart start)
    : m_library(QDir(libraryFolder).filePath(QString::fromLatin1(PlayHistoryLibraryFile))), m_start(std::move(start))
{
    // Its threads may still run code of the library at the very end.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
}

LazyPlayHistory::~LazyPlayHistory() = default;

void LazyPlayHistory::load()
{
    if (m_tried)
        return;
    m_tried = true;
    const auto open = reinterpret_cast<KwolteOpenPlayHistory>(m_library.resolve(OpenPlayHistoryEntry));
    if (!open) {
        std::fprintf(stderr, "kwolte: de oefeningen worden niet bewaard: %s\n",
                     qUtf8Printable(m_library.errorString()));
        return;
    }
    m_history.reset(open(m_start));
}

void LazyPlayHistory::record(const ExerciseRecord& exercise)
{
    load();
    if (m_history)
        m_history->record(exercise);
}

void LazyPlayHistory::finish()
{
    // Not loaded yet: nothing was recorded, nothing waits.
    if (m_history)
        m_history->finish();
}

void LazyPlayHistory::loadWhenFirstShown(QCoreApplication& app)
{
    new FirstExpose(app, [this] { load(); });
}

} // namespace kwolte

#pragma once

#include "PlayHistory.h"

#include <QLibrary>

#include <memory>

class QCoreApplication;

namespace kwolte {

// The play history from its library, which brings Qt SQL and SQLite: the
// first window does not wait for them. load() is called once that window is
// on screen (see loadWhenFirstShown), or by the first exercise should that
// come sooner; the history then first stores what an earlier run left
// pending. A library that cannot be loaded is said once on stderr and the
// game plays on without keeping its exercises.
class LazyPlayHistory final : public ExerciseLog {
public:
    LazyPlayHistory(const QString& libraryFolder, PlayHistoryStart start);
    // Deleting the history waits for its end (bounded, see HistoryWriter).
    ~LazyPlayHistory() override;

    void load();
    bool loaded() const { return m_history != nullptr; }
    void record(const ExerciseRecord& exercise) override;
    void finish();

    // Loads the history in the event loop's pass after the first window of
    // the application was exposed.
    void loadWhenFirstShown(QCoreApplication& app);

private:
    QLibrary m_library;
    PlayHistoryStart m_start;
    std::unique_ptr<PlayHistory> m_history;
    bool m_tried = false;
};

} // namespace kwolte

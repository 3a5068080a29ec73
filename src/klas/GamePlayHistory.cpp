// The play history as the game keeps it, behind the library's one entry: the
// writer, and on a class's computer the sender it wakes.
#include "ClassSender.h"
#include "HistoryWriter.h"
#include "PlayHistory.h"

#include <memory>

namespace kwolte {

namespace {

class GamePlayHistory final : public PlayHistory {
public:
    explicit GamePlayHistory(const PlayHistoryStart& start)
        : m_sender(start.classService.isEmpty() || start.className.isEmpty()
                       ? nullptr
                       : std::make_unique<ClassSender>(start.file, start.classService, start.className)),
          m_writer(start.file)
    {
        if (m_sender)
            m_writer.onStoredForClass([sender = m_sender.get()] { sender->poke(); });
    }

    void record(const ExerciseRecord& exercise) override { m_writer.record(exercise); }

    void finish() override
    {
        m_writer.finish();
        if (m_sender)
            m_sender->finish();
    }

private:
    // The sender outlives the writer, whose thread wakes it.
    std::unique_ptr<ClassSender> m_sender;
    HistoryWriter m_writer;
};

} // namespace

} // namespace kwolte

extern "C" Q_DECL_EXPORT kwolte::PlayHistory* kwolte_open_play_history_1(const kwolte::PlayHistoryStart& start)
{
    return new kwolte::GamePlayHistory(start);
}

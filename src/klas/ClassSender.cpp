#include "ClassSender.h"

#include "ClassOutbox.h"
#include "HistoryDatabase.h"

#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace kwolte {

namespace {

Q_LOGGING_CATEGORY(lcClass, "kwolte.klas", QtWarningMsg)

using Clock = std::chrono::steady_clock;

} // namespace

// Shared by the sender and its thread, so that a thread left at the end
// never touches a sender that is gone.
struct ClassSender::State {
    QString file;
    QString service;
    QString klass;
    Pauses pauses;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable progress;
    quint64 pokes = 1;  // the start counts as one: what earlier runs left
    bool stopping = false;
    bool abandoned = false;  // the end stopped waiting for the thread
    bool cleaning = false;   // the thread is closing its connections
    bool ended = false;
    bool allSent = false;
    quint64 passes = 0;
    ClassProblem problem;

    void run();
    // One pass: sends until nothing waits or a try fails; the pause before
    // the next try, or none.
    std::optional<int> sendWaiting(HistoryDatabase& local, ClassServer& server, int pauseMs);
    void report(const ClassProblem& p);
};

ClassSender::ClassSender(const QString& historyFile, const QString& service, const QString& klass, Pauses pauses)
    : m_state(std::make_shared<State>())
{
    m_state->file = historyFile;
    m_state->service = service;
    m_state->klass = klass;
    m_state->pauses = pauses;
    std::thread([state = m_state] { state->run(); }).detach();
}

ClassSender::~ClassSender()
{
    finish();
    std::unique_lock<std::mutex> lock(m_state->mutex);
    const auto ended = [this] { return m_state->ended; };
    if (m_state->progress.wait_for(lock, std::chrono::milliseconds(EndBoundMs), ended))
        return;
    // Closing takes a moment and touches what the process shares: it is
    // waited for. A thread still in a send or a connect is left to itself.
    if (m_state->cleaning)
        m_state->progress.wait(lock, ended);
    else
        m_state->abandoned = true;
}

void ClassSender::finish()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (m_state->stopping)
        return;
    m_state->stopping = true;
    m_state->wake.notify_all();
}

void ClassSender::poke()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    ++m_state->pokes;
    m_state->allSent = false;
    m_state->wake.notify_all();
}

bool ClassSender::waitUntilAllSent(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    return m_state->progress.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [this] { return m_state->allSent; });
}

ClassProblem ClassSender::lastProblem() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->problem;
}

void ClassSender::State::run()
{
    auto local = std::make_unique<HistoryDatabase>(file, HistoryDatabase::BusyTimeoutMs,
                                                   HistoryDatabase::CheckAtOpen::No);
    auto classServer = std::make_unique<ClassServer>(service, klass);
    {
        quint64 seen = 0;
        int pauseMs = pauses.firstMs;
        bool retrying = false;
        Clock::time_point retryAt{};
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                const auto due = [&] { return stopping || pokes != seen || (retrying && Clock::now() >= retryAt); };
                if (retrying)
                    wake.wait_until(lock, retryAt, due);
                else
                    wake.wait(lock, due);
                if (stopping)
                    break;
                seen = pokes;
            }
            const std::optional<int> pause = sendWaiting(*local, *classServer, pauseMs);
            retrying = pause.has_value();
            if (pause) {
                retryAt = Clock::now() + std::chrono::milliseconds(*pause);
                pauseMs = std::min(*pause * 2, pauses.longestMs);
            } else {
                pauseMs = pauses.firstMs;
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (abandoned) {
            // The program is ending without us: its globals may be going, so
            // the connections are not closed here; the process's end closes them.
            (void)local.release();
            (void)classServer.release();
            ended = true;
            return;
        }
        cleaning = true;
    }
    classServer.reset();
    local.reset();
    std::lock_guard<std::mutex> lock(mutex);
    ended = true;
    progress.notify_all();
}

std::optional<int> ClassSender::State::sendWaiting(HistoryDatabase& local, ClassServer& classServer, int pauseMs)
{
    ClassOutbox outbox(local);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping)
                return std::nullopt;
        }
        QList<ExerciseRecord> batch;
        QSqlError error;
        if (!outbox.waiting(BatchSize, &batch, &error)) {
            // Our own file is busy or cannot be read: the writer says why.
            return pauseMs;
        }
        if (batch.isEmpty()) {
            std::lock_guard<std::mutex> lock(mutex);
            if (problem)
                qCWarning(lcClass, "kwolte: de klasserver heeft weer alle oefeningen");
            problem = {};
            allSent = true;
            progress.notify_all();
            return std::nullopt;
        }
        const ClassProblem p = classServer.send(batch);
        if (p) {
            report(p);
            return pauseMs;
        }
        QStringList ids;
        for (const ExerciseRecord& e : batch)
            ids << e.id;
        // Not marked: they go again, and the server passes over what it has.
        if (!outbox.markSent(ids, &error))
            return pauseMs;
    }
}

void ClassSender::State::report(const ClassProblem& p)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (p.kind != problem.kind)
        qCWarning(lcClass, "kwolte: de oefeningen wachten op de klasserver: %s", qUtf8Printable(p.text));
    problem = p;
    progress.notify_all();
}

} // namespace kwolte

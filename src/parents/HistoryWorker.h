#pragma once

#include "HistoryReader.h"

#include <QMetaType>
#include <QObject>

#include <atomic>
#include <memory>

namespace kwolte {

class HistoryDatabase;

// What a read of the children found, and the damaged histories kept beside
// the file (a read may just have moved one aside).
struct ChildrenAnswer {
    QList<HistoryReader::Child> children;
    HistoryProblem problem;
    QList<HistoryReader::DamagedCopy> damaged;
};

struct SummaryAnswer {
    QString child;
    ChildSummary summary;
    HistoryProblem problem;
};

struct ExportAnswer {
    enum class Result { Saved, Cancelled, Failed };
    Result result = Result::Failed;
    QString target;
    qint64 rows = 0;
    HistoryProblem problem;  // the history could not be read whole
    QString fileError;       // the file could not be written
};

struct RemoveAnswer {
    QString child;
    bool removed = false;
    bool busy = false;  // another program held the history past the busy timeout
};

// The parents' window's database work, on a thread of its own with a
// connection of its own (a Qt SQL connection belongs to the thread that opened
// it), so that nothing the database does holds up the window. Its slots are
// called by queued calls and answer by signals, each with the ticket it was
// given; the window ignores an answer to a question it no longer asks.
//
// The object is made on the window's thread, moved to its own and deleted
// there when that thread ends; its connection lives and dies on that thread.
class HistoryWorker : public QObject {
    Q_OBJECT
public:
    HistoryWorker(const QString& historyFile, int busyTimeoutMs);
    ~HistoryWorker() override;

    // From any thread: the summary wanted now; a read for another ticket
    // stops at its next look.
    void wantSummary(int ticket) { m_wantedSummary = ticket; }
    // From any thread: the export running stops, its file is removed.
    void cancelExport() { m_cancelled = true; }
    // From the window, before it asks for an export.
    void allowExport() { m_cancelled = false; }

public Q_SLOTS:
    void readChildren(int ticket);
    void readSummary(int ticket, const QString& child);
    // Writes the export into a file of its own beside the target, which it
    // gets when the window then calls finishExport(ticket, true).
    void exportCsv(int ticket, const QString& child, const QString& target, const QDateTime& since = QDateTime());
    void finishExport(int ticket, bool keep);
    void removeChild(int ticket, const QString& child);

Q_SIGNALS:
    void childrenRead(int ticket, const kwolte::ChildrenAnswer& answer);
    void summaryRead(int ticket, const kwolte::SummaryAnswer& answer);
    void exportProgress(int ticket, qint64 done, qint64 total);
    // The export is written whole beside the target: keep it or drop it.
    void exportWritten(int ticket);
    void exportEnded(int ticket, const kwolte::ExportAnswer& answer);
    void removeEnded(int ticket, const kwolte::RemoveAnswer& answer);

private:
    HistoryDatabase& database();
    void dropPending();

    const QString m_file;
    const int m_busyTimeoutMs;
    std::unique_ptr<HistoryDatabase> m_db;  // made and ended on the worker's thread
    std::atomic<int> m_wantedSummary{-1};
    std::atomic<bool> m_cancelled{false};
    // The export written and waiting for the window's word.
    QString m_pendingTemp;
    ExportAnswer m_pending;
    int m_pendingTicket = -1;
};

} // namespace kwolte

Q_DECLARE_METATYPE(kwolte::ChildrenAnswer)
Q_DECLARE_METATYPE(kwolte::SummaryAnswer)
Q_DECLARE_METATYPE(kwolte::ExportAnswer)
Q_DECLARE_METATYPE(kwolte::RemoveAnswer)

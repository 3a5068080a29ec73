/*
 * Does the slow work on the history file (reading children and summaries, exporting, removing) and
 * answers by signals that carry the caller's ticket. An export takes two steps: exportCsv() writes
 * a temporary file beside the target and emits exportWritten(), then finishExport() renames or
 * deletes it. Between them the m_pending members describe the one file that waits. The database is
 * made at first use and shared by the calls that follow.
 */
#include "HistoryWorker.h"

#include "HistoryCsv.h"
#include "HistoryDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwolte {

namespace {

// Written in pieces of this size; a smaller piece would cost a call per row.
constexpr qsizetype Piece = 256 * 1024;
// How often the window hears how far the export is.
constexpr qint64 ProgressEveryMs = 50;

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// write() may take less than it was given: if 100000 of 262144 bytes go through, the loop goes on
// with the other 162144. A call interrupted by a signal is repeated.
bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

} // namespace

HistoryWorker::HistoryWorker(const QString& historyFile, int busyTimeoutMs)
    : m_file(historyFile), m_busyTimeoutMs(busyTimeoutMs)
{
    // A queued signal copies its arguments between threads, for which Qt must know their types.
    qRegisterMetaType<ChildrenAnswer>();
    qRegisterMetaType<SummaryAnswer>();
    qRegisterMetaType<ExportAnswer>();
    qRegisterMetaType<RemoveAnswer>();
}

HistoryWorker::~HistoryWorker()
{
    // An export nobody agreed to leaves no temporary file behind.
    dropPending();
    m_db.reset();
}

HistoryDatabase& HistoryWorker::database()
{
    // As the window opened it before: quickly, without reading every page;
    // damage a query meets still sends the file aside.
    if (!m_db)
        m_db = std::make_unique<HistoryDatabase>(m_file, m_busyTimeoutMs, HistoryDatabase::CheckAtOpen::No);
    return *m_db;
}

// Deletes the waiting file, if there is one, and forgets its ticket; -1 stands for none. Does no
// harm when nothing waits.
void HistoryWorker::dropPending()
{
    if (!m_pendingTemp.isEmpty())
        ::unlink(QFile::encodeName(m_pendingTemp).constData());
    m_pendingTemp.clear();
    m_pendingTicket = -1;
}

void HistoryWorker::readChildren(int ticket)
{
    HistoryReader::Read<QList<HistoryReader::Child>> read = HistoryReader(database()).children();
    // Damaged files are looked for after the read, as that read may itself send one aside.
    ChildrenAnswer answer{read, read.problem, HistoryReader::damagedBeside(m_file)};
    Q_EMIT childrenRead(ticket, answer);
}

void HistoryWorker::readSummary(int ticket, const QString& child)
{
    // Asked for a child since chosen no longer: not read at all.
    if (m_wantedSummary != ticket)
        return;
    // The same test is handed to the reader, so a long read can stop halfway, and is made once
    // more before answering. With tickets 4 and 5 queued and 5 wanted, ticket 4 ends without a
    // signal.
    const HistoryReader::Read<ChildSummary> read =
        HistoryReader(database()).summary(child, [this, ticket] { return m_wantedSummary != ticket; });
    if (m_wantedSummary != ticket)
        return;
    Q_EMIT summaryRead(ticket, SummaryAnswer{child, read, read.problem});
}

void HistoryWorker::exportCsv(int ticket, const QString& child, const QString& target, const QDateTime& since)
{
    // There is room for one waiting export, so an older one is dropped.
    dropPending();
    ExportAnswer answer;
    answer.target = target;
    // The one way out for an export that did not succeed: removes the temporary file and emits
    // exportEnded(). A cancelled export is reported as cancelled even if an error came with it.
    const auto fail = [&](const QString& temp, int error) {
        if (!temp.isEmpty())
            ::unlink(QFile::encodeName(temp).constData());
        answer.result = m_cancelled ? ExportAnswer::Result::Cancelled : ExportAnswer::Result::Failed;
        if (error)
            answer.fileError = errnoText(error);
        Q_EMIT exportEnded(ticket, answer);
    };
    if (m_cancelled)
        return fail(QString(), 0);

    // A file of our own beside the target, private like the history itself;
    // it takes the target's name only when it is whole and the window agrees.
    const QFileInfo info(target);
    // For klas.csv the pattern is .klas.csv.XXXXXX in the same directory, because rename() cannot
    // cross file systems. mkostemp() puts the real name into the pattern itself.
    QByteArray pattern = QFile::encodeName(
        info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(QString(), errno);
    const QString temp = QFile::decodeName(pattern);
    ::fchmod(fd, 0600);

    QByteArray piece = HistoryCsv::beginning();
    HistoryCsv::Numbers numbers;
    bool written = true;
    int writeError = 0;
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    Q_EMIT exportProgress(ticket, 0, 0);
    // Returning false from the lambda ends the walk over the rows.
    const HistoryProblem problem =
        HistoryReader(database()).eachRow(child, [&](const QVariantList& fields, qint64 done, qint64 total) {
            if (m_cancelled)
                return false;
            piece += HistoryCsv::line(fields, &numbers);
            if (piece.size() >= Piece) {
                if (!writeAll(fd, piece)) {
                    // Read at once, before another call can change errno.
                    writeError = errno;
                    written = false;
                    return false;
                }
                piece.clear();
            }
            // The rows before this one are in done, so the first row gives 0 + 1.
            answer.rows = done + 1;
            if (sinceProgress.elapsed() >= ProgressEveryMs) {
                sinceProgress.restart();
                Q_EMIT exportProgress(ticket, done + 1, total);
            }
            return true;
        }, since);
    if (written && !m_cancelled && problem.isNone()) {
        // Writes the last, partly filled piece. fsync() puts the bytes on disk before the file can
        // take the target's name.
        if (!writeAll(fd, piece) || ::fsync(fd) != 0) {
            writeError = errno;
            written = false;
        }
    }
    // The file is closed on failure too, but then the first error is kept and not replaced by one
    // from close().
    if (::close(fd) != 0 && written) {
        writeError = errno;
        written = false;
    }
    answer.problem = problem;
    if (!written || m_cancelled || !problem.isNone())
        return fail(temp, writeError);
    m_pendingTemp = temp;
    m_pendingTicket = ticket;
    m_pending = answer;
    // Progress is held back to once in 50 ms, so the final count is sent separately.
    Q_EMIT exportProgress(ticket, answer.rows, answer.rows);
    Q_EMIT exportWritten(ticket);
}

void HistoryWorker::finishExport(int ticket, bool keep)
{
    // An answer for an older ticket, or a second one for the same export, finds nothing waiting
    // and is ignored.
    if (ticket != m_pendingTicket || m_pendingTemp.isEmpty())
        return;
    ExportAnswer answer = m_pending;
    // Cancelling still works after the whole file has been written.
    if (!keep || m_cancelled) {
        dropPending();
        answer.result = ExportAnswer::Result::Cancelled;
        Q_EMIT exportEnded(ticket, answer);
        return;
    }
    // rename() replaces the name itself: a link there is replaced, not followed.
    if (::rename(QFile::encodeName(m_pendingTemp).constData(), QFile::encodeName(answer.target).constData()) == 0) {
        m_pendingTemp.clear();
        m_pendingTicket = -1;
        answer.result = ExportAnswer::Result::Saved;
    } else {
        // errno is turned into text before dropPending(), whose unlink() could change it.
        answer.fileError = errnoText(errno);
        answer.result = ExportAnswer::Result::Failed;
        dropPending();
    }
    Q_EMIT exportEnded(ticket, answer);
}

void HistoryWorker::removeChild(int ticket, const QString& child)
{
    HistoryDatabase& db = database();
    RemoveAnswer answer;
    answer.child = child;
    answer.removed = db.removeChild(child);
    // The last fault is asked for only when the removal failed, so an older one is not reported
    // after a success. It tells a database in use from other failures.
    answer.busy = !answer.removed && db.lastFault() == HistoryDatabase::Fault::Busy;
    Q_EMIT removeEnded(ticket, answer);
}

} // namespace kwolte
#include "moc_HistoryWorker.cpp"

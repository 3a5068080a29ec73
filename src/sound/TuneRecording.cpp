/*
 * Keeps a rendered pass of a tune on disk and reads it back. TuneRecorder writes the samples
 * behind a blank header into a temporary file; finish() fills in the header and renames the file,
 * so a half-written pass never bears the final name. TunePlayback checks that header before it
 * reads. No lock is taken here: SdlMediaPlayer calls into its recorder and playback under its own
 * mutex.
 */
#include "TuneRecording.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwolte {

namespace {

constexpr char Magic[8] = {'K', 'W', 'T', 'U', 'N', 'E', '1', '\0'};
const QString Suffix = QStringLiteral(".tune");
const QString PartMark = QStringLiteral(".part");
// A temporary file this old belongs to no pass still being played.
constexpr qint64 StalePartSeconds = 24 * 3600;

// write() may take only part of the data, so the loop goes on from where it stopped.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

namespace tunerecording {

QString fileName(const QByteArray& midi, const QString& soundFont, int rate, const QByteArray& synthSettings)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The format mark is hashed too, so a new mark gives new names and recordings in the earlier
    // format are no longer looked up.
    hash.addData(QByteArrayView(Magic, sizeof Magic));
    hash.addData(midi);
    const QFileInfo font(soundFont);
    // Size and change time stand in for the soundfont's contents, which are not read here.
    const QString fontId = QStringLiteral("|%1|%2|%3|%4|")
                               .arg(font.absoluteFilePath())
                               .arg(font.size())
                               .arg(font.lastModified().toMSecsSinceEpoch())
                               .arg(rate);
    hash.addData(fontId.toUtf8());
    hash.addData(synthSettings);
    return QString::fromLatin1(hash.result().toHex()) + Suffix;
}

void prune(const QString& folder, int keep)
{
    QDir dir(folder);
    const QFileInfoList recordings =
        dir.entryInfoList({QStringLiteral("*") + Suffix}, QDir::Files | QDir::Hidden, QDir::Time);
    // The list runs newest first: with keep 2 and five files, entries 2, 3 and 4 go. A negative
    // keep counts as 0.
    for (qsizetype k = qMax(keep, 0); k < recordings.size(); ++k)
        QFile::remove(recordings.at(k).absoluteFilePath());
    const QDateTime stale = QDateTime::currentDateTime().addSecs(-StalePartSeconds);
    for (const QFileInfo& part :
         dir.entryInfoList({QStringLiteral("*") + Suffix + PartMark + QStringLiteral("*")}, QDir::Files | QDir::Hidden)) {
        if (part.lastModified() < stale)
            QFile::remove(part.absoluteFilePath());
    }
}

} // namespace tunerecording

bool TuneRecorder::begin(const QString& path, int rate, int longestSeconds)
{
    abandon();
    if (rate <= 0 || longestSeconds <= 0 || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    m_final = QFile::encodeName(path);
    // mkstemp() writes the name it chose into pattern. The file lies in the folder of the final
    // one, so rename() stays within one file system.
    QByteArray pattern = m_final + QFile::encodeName(PartMark) + "XXXXXX";
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0)
        return false;
    m_temporary = pattern;
    m_rate = std::uint32_t(rate);
    m_bytes = m_passBytes = 0;
    m_longest = std::uint64_t(rate) * std::uint64_t(longestSeconds) * tunerecording::FrameBytes;
    m_passEnded = false;
    // The header is written again, complete, when the pass has ended.
    const char blank[tunerecording::HeaderBytes] = {};
    if (!writeAll(m_fd, blank, sizeof blank)) {
        abandon();
        return false;
    }
    return true;
}

void TuneRecorder::append(const void* samples, int bytes)
{
    if (m_fd < 0 || bytes <= 0)
        return;
    // A pass beyond the limit or a failed write drops the whole recording; later calls find m_fd
    // at -1 and do nothing.
    if (m_bytes + std::uint64_t(bytes) > m_longest
        || !writeAll(m_fd, static_cast<const char*>(samples), size_t(bytes))) {
        abandon();
        return;
    }
    m_bytes += std::uint64_t(bytes);
}

// What append() adds after this mark is the echo: it counts in the full length but not in the
// pass.
void TuneRecorder::endPass()
{
    m_passBytes = m_bytes;
    m_passEnded = true;
}

bool TuneRecorder::finish()
{
    if (m_fd < 0)
        return false;
    const std::uint64_t frames = m_bytes / tunerecording::FrameBytes;
    // Without endPass() the whole recording is the pass. With 400 bytes at endPass() and 480 in
    // all, at 4 bytes a frame, the header gets 100 and 120 frames.
    const std::uint64_t passFrames = m_passEnded ? m_passBytes / tunerecording::FrameBytes : frames;
    char header[tunerecording::HeaderBytes];
    std::memcpy(header, Magic, sizeof Magic);
    // The mark fills bytes 0 to 7, and the numbers follow in little-endian order on every machine;
    // TunePlayback::open() reads the same offsets.
    qToLittleEndian<quint32>(m_rate, header + 8);
    qToLittleEndian<quint32>(quint32(passFrames), header + 12);
    qToLittleEndian<quint32>(quint32(frames), header + 16);
    const bool ok = passFrames > 0 && frames <= 0xffffffffu
                    && ::pwrite(m_fd, header, sizeof header, 0) == ssize_t(sizeof header) && ::close(m_fd) == 0;
    if (!ok)
        ::close(m_fd);
    m_fd = -1;
    if (!ok || ::rename(m_temporary.constData(), m_final.constData()) != 0) {
        ::unlink(m_temporary.constData());
        return false;
    }
    return true;
}

void TuneRecorder::abandon()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    ::unlink(m_temporary.constData());
    m_fd = -1;
}

bool TunePlayback::open(const QString& path, int rate)
{
    close();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    char header[tunerecording::HeaderBytes];
    struct stat about {};
    const bool read = ::fstat(fd, &about) == 0 && S_ISREG(about.st_mode)
                      && ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header);
    const std::uint64_t passFrames = read ? qFromLittleEndian<quint32>(header + 12) : 0;
    const std::uint64_t frames = read ? qFromLittleEndian<quint32>(header + 16) : 0;
    // The size must match exactly, so a file cut short is refused like one made for another rate,
    // and SdlMediaPlayer::play() then turns to the synthesiser.
    const bool whole = read && std::memcmp(header, Magic, sizeof Magic) == 0
                       && qFromLittleEndian<quint32>(header + 8) == quint32(rate) && passFrames > 0
                       && passFrames <= frames
                       && std::uint64_t(about.st_size) == tunerecording::HeaderBytes + frames * tunerecording::FrameBytes;
    if (!whole) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_passSize = passFrames * tunerecording::FrameBytes;
    m_size = frames * tunerecording::FrameBytes;
    m_position = 0;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    ::futimens(fd, nullptr);  // used now: the last to be pruned
    return true;
}

int TunePlayback::read(void* out, int bytes, bool lastPass)
{
    // Only the last pass runs on into the echo; earlier ones end at m_passSize, where
    // SdlMediaPlayer rewinds.
    const std::uint64_t end = lastPass ? m_size : m_passSize;
    if (m_fd < 0 || bytes <= 0 || m_position >= end)
        return 0;
    const std::uint64_t left = end - m_position;
    size_t wanted = size_t(std::min<std::uint64_t>(left, std::uint64_t(bytes)));
    wanted -= wanted % tunerecording::FrameBytes;
    size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::pread(m_fd, static_cast<char*>(out) + got, wanted - got,
                                  off_t(tunerecording::HeaderBytes + m_position + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;  // shortened since it was opened: the pass ends here
        got += size_t(n);
    }
    got -= got % tunerecording::FrameBytes;
    // A short read moves the position to the end, so the next call returns 0 and the caller counts
    // the pass as over.
    m_position = got < wanted ? end : m_position + got;
    return int(got);
}

TunePlayback& TunePlayback::operator=(TunePlayback&& other) noexcept
{
    if (this != &other) {
        close();
        // The descriptor changes hands: other is left with -1, so close() on it cannot end this
        // playback.
        m_fd = std::exchange(other.m_fd, -1);
        m_passSize = std::exchange(other.m_passSize, 0);
        m_size = std::exchange(other.m_size, 0);
        m_position = std::exchange(other.m_position, 0);
    }
    return *this;
}

void TunePlayback::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = m_passSize = m_position = 0;
}

} // namespace kwolte

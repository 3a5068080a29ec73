/*
 * Decides whether the Ogg Vorbis file beside a MIDI file may stand in for it, and hands out a
 * descriptor to it if so. openRenderingOf() derives the path, opens the file, checks its size and
 * passes it to isRenderingOf(), which has comments() walk the whole stream page by page and then
 * compares the stored hash field with midiHash(). The walk only reads forward and leaves the file
 * at its end, so openRenderingOf() must seek back before returning. A failed check at any step
 * ends in "no rendering"; no reason is reported.
 */
#include "TuneRendering.h"

#include "RegularFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <unistd.h>

namespace kwolte::tunerendering {

namespace {

// The fixed part of a page header. Its last byte, at index 26, counts the segment table entries
// that follow it.
constexpr int PageHeaderBytes = 27;
// The Vorbis comment header is a few hundred bytes; far more is not ours.
constexpr qsizetype LargestHeaderPacket = 64 * 1024;

// Ogg's page checksum: CRC-32, polynomial 0x04c11db7, no reflection, starting at 0.
[[maybe_unused]] std::uint32_t crc(const QByteArray& bytes)
{
    // Built on the first call and kept. Entry i is byte i after eight steps through the
    // polynomial: 1 starts as 0x01000000, seven shifts make it 0x80000000, and the eighth drops
    // that bit and leaves 0x04c11db7.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t r = 0;
    for (const char c : bytes)
        r = (r << 8) ^ table[((r >> 24) ^ std::uint8_t(c)) & 0xff];
    return r;
}

bool readExactly(QIODevice& in, char* to, qint64 bytes)
{
    // A device may return fewer bytes than asked, so reading goes on until all are there. Asking
    // for 0 bytes succeeds without a read, which a page with no segments relies on.
    qint64 done = 0;
    while (done < bytes) {
        const qint64 n = in.read(to + done, bytes - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A Vorbis header packet: its type, then "vorbis".
bool isVorbisHeader(const QByteArray& packet, char type)
{
    return packet.size() >= 7 && packet.at(0) == type && packet.mid(1, 6) == "vorbis";
}

// The user comments of a Vorbis comment header; nothing when it does not add up.
std::optional<QList<QByteArray>> parseComments(const QByteArray& packet)
{
    // Skips the type byte and "vorbis"; the caller must have checked them with isVorbisHeader(),
    // so the packet holds at least these 7 bytes.
    qsizetype at = 7;
    // Reads a length and accepts it only if that many bytes remain behind it: with 10 bytes left,
    // 4 go to the number and at most 6 are allowed. This keeps `at` from passing the end of the
    // packet.
    auto length = [&](quint32* value) {
        if (packet.size() - at < 4)
            return false;
        *value = qFromLittleEndian<quint32>(packet.constData() + at);
        at += 4;
        return *value <= quint32(packet.size() - at);
    };
    quint32 vendor = 0;
    if (!length(&vendor))
        return std::nullopt;
    at += vendor;
    quint32 count = 0;  // each comment takes at least four bytes, so it is bounded like a length
    if (!length(&count))
        return std::nullopt;
    QList<QByteArray> result;
    for (quint32 k = 0; k < count; ++k) {
        quint32 bytes = 0;
        if (!length(&bytes))
            return std::nullopt;
        result.append(packet.mid(at, bytes));
        at += bytes;
    }
    // The framing bit closes the header.
    if (at >= packet.size() || !(packet.at(at) & 1))
        return std::nullopt;
    return result;
}

} // namespace

QString pathFor(const QString& midiPath)
{
    const QFileInfo midi(midiPath);
    const QString name = midi.suffix().isEmpty() ? midi.fileName() : midi.completeBaseName();
    // The folder is cut from the path as given, so a relative path stays relative. Only the last
    // suffix goes: "a/b.c.mid" gives "a/b.c.ogg".
    return midiPath.left(midiPath.size() - midi.fileName().size()) + name + QStringLiteral(".ogg");
}

QByteArray midiHash(const QByteArray& midi)
{
    return QCryptographicHash::hash(midi, QCryptographicHash::Sha256).toHex();
}

std::optional<QList<QByteArray>> comments(QIODevice& ogg)
{
    QList<QByteArray> packets;  // the first two: the identification and the comments
    QByteArray packet;
    // Carried from page to page, and kept up for the audio packets too, because the continuation
    // flag of every page is checked against it.
    bool packetOpen = false;
    std::uint32_t serial = 0;
    std::uint32_t sequence = 0;
    bool ended = false;
    QByteArray page;
    for (;;) {
        page.resize(PageHeaderBytes);
        // A plain read, since 0 bytes must be told from a few: nothing more after a complete page
        // is the end of the stream, while part of a header, or an empty file, is refused below.
        const qint64 got = ogg.read(page.data(), PageHeaderBytes);
        if (got == 0 && sequence > 0)
            break;
        if (got != PageHeaderBytes || ended || !page.startsWith("OggS") || page.at(4) != 0)
            return std::nullopt;
        const auto flags = std::uint8_t(page.at(5));
        const auto pageSerial = qFromLittleEndian<quint32>(page.constData() + 14);
        const auto pageSequence = qFromLittleEndian<quint32>(page.constData() + 18);
        const auto checksum = qFromLittleEndian<quint32>(page.constData() + 22);
        const int segments = std::uint8_t(page.at(26));
        const bool first = sequence == 0;
        if (first)
            serial = pageSerial;
        // One stream, its pages in order; only the first begins it, and a page
        // carries on a packet exactly when the one before left it open.
        if (pageSerial != serial || pageSequence != sequence || bool(flags & 0x02) != first
            || bool(flags & 0x01) != packetOpen)
            return std::nullopt;
        page.resize(PageHeaderBytes + segments);
        if (!readExactly(ogg, page.data() + PageHeaderBytes, segments))
            return std::nullopt;
        qsizetype body = 0;
        for (int k = 0; k < segments; ++k)
            body += std::uint8_t(page.at(PageHeaderBytes + k));
        const qsizetype bodyAt = page.size();
        // At most 255 segments of 255 bytes, so a body never exceeds 65025 bytes whatever the file
        // claims.
        page.resize(bodyAt + body);
        if (!readExactly(ogg, page.data() + bodyAt, body))
            return std::nullopt;
        // The checksum is computed with its own four bytes set to zero, which is why the stored
        // value was taken out earlier.
        std::fill(page.begin() + 22, page.begin() + 26, '\0');
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
        if (crc(page) != checksum)
            return std::nullopt;
#else
        Q_UNUSED(checksum);
#endif

        qsizetype at = bodyAt;
        for (int k = 0; k < segments; ++k) {
            // A packet runs on while its segments are 255 long and ends at the first shorter one:
            // 600 bytes are stored as 255, 255, 90, and 510 as 255, 255, 0.
            const int lacing = std::uint8_t(page.at(PageHeaderBytes + k));
            if (packets.size() < 2) {
                packet.append(page.constData() + at, lacing);
                if (packet.size() > LargestHeaderPacket)
                    return std::nullopt;
            }
            at += lacing;
            packetOpen = lacing == 255;
            if (!packetOpen && packets.size() < 2) {
                packets.append(packet);
                packet.clear();
            }
        }
        ended = flags & 0x04;
        ++sequence;
    }
    if (!ended || packetOpen || packets.size() < 2 || !isVorbisHeader(packets.at(0), 1)
        || !isVorbisHeader(packets.at(1), 3))
        return std::nullopt;
    return parseComments(packets.at(1));
}

QByteArray field(const QList<QByteArray>& comments, const char* name)
{
    // With the "=" included, a longer field name that merely begins the same does not match. The
    // first match wins, and its value keeps its case.
    const QByteArray wanted = QByteArray(name).toUpper() + '=';
    for (const QByteArray& comment : comments)
        if (comment.left(wanted.size()).toUpper() == wanted)
            return comment.mid(wanted.size());
    return {};
}

bool isRenderingOf(QIODevice& ogg, const QByteArray& midi)
{
    const auto found = comments(ogg);
    return found && field(*found, HashField) == midiHash(midi);
}

int openRenderingOf(const QString& midiPath, const QByteArray& midi)
{
    const int fd = openRegularFile(pathFor(midiPath));
    if (fd < 0)
        return -1;
    QFile file;
    // DontCloseHandle leaves the descriptor open when `file` closes, so it can pass to the caller;
    // on failure it is closed below.
    bool ok = file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
              && file.size() <= LargestBytes && isRenderingOf(file, midi);
    file.close();
    ok = ok && ::lseek(fd, 0, SEEK_SET) == 0;
    if (!ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace kwolte::tunerendering

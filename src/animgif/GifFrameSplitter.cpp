/*
 * Finds the frame borders by searching for one byte pattern. The constructor sets the header
 * length and the first piece's start, nextPiece moves that start from marker to marker until it
 * returns false, and only then does lastPiece give the tail.
 */
#include "GifFrameSplitter.h"

namespace kwolte {

namespace {

const char Marker[] = {'\x00', '\x21', '\xF9'};

int word(const QByteArray& piece, qsizetype at)
{
    // Low byte first: 2C 01 gives 44 + 256 = 300.
    return static_cast<uchar>(piece.at(at)) + 256 * static_cast<uchar>(piece.at(at + 1));
}

} // namespace

GifFrameSplitter::GifFrameSplitter(QByteArray bytes) : m_bytes(std::move(bytes))
{
    if (m_bytes.isEmpty())
        return;
    const qsizetype a = findMarker(m_bytes, 0);
    if (a < 0) {
        m_headerLength = 1;
        m_pieceStart = 1;
    } else {
        // With 00 21 F9 at position 13, the header is bytes 0 to 14 and the first piece starts at
        // 15.
        m_headerLength = a + 2;
        m_pieceStart = a + 2;
    }
}

qsizetype GifFrameSplitter::findMarker(const QByteArray& bytes, qsizetype from)
{
    // The length is passed because the pattern begins with a zero byte, where a C string would
    // end.
    return bytes.indexOf(QByteArrayView(Marker, sizeof Marker), from);
}

bool GifFrameSplitter::nextPiece(QByteArray* piece)
{
    if (m_bytes.isEmpty())
        return false;
    const qsizetype b = findMarker(m_bytes, m_pieceStart + 1);
    if (b < 0)
        return false;
    *piece = m_bytes.mid(m_pieceStart, b - m_pieceStart + 2);
    m_pieceStart = b + 2;
    return true;
}

std::optional<QByteArray> GifFrameSplitter::lastPiece() const
{
    const qsizetype length = m_bytes.size();
    if (m_bytes.isEmpty() || m_pieceStart + 2 >= length)
        return std::nullopt;
    return m_bytes.mid(m_pieceStart, length - 2 - m_pieceStart);
}

std::optional<int> GifFrameSplitter::delayMs(const QByteArray& piece)
{
    if (piece.size() < 5)
        return std::nullopt;
    return word(piece, 3) * 10;
}

std::optional<QPoint> GifFrameSplitter::offset(const QByteArray& piece)
{
    if (piece.size() < 12)
        return std::nullopt;
    return QPoint(word(piece, 8), word(piece, 10));
}

} // namespace kwolte

#pragma once

#include <QByteArray>
#include <QPoint>

#include <optional>

namespace kwolte {

// Cuts the raw bytes of an animated GIF into one piece per frame without decoding
// anything. Every frame is taken to start with a Graphic Control Extension that
// follows a Block Terminator, so the cut is made at each 00 21 F9 wherever it
// stands, even inside a colour table or image data.
//
// The header part (the bytes up to and including the first marker's 0x21) goes in
// front of every piece; a piece starts at its marker's 0xF9 and runs up to and
// including the next marker's 0x21. The last piece stops before the file's last
// two bytes. Each header + piece is a frame file as the picture loader gets it.
//
//     GifFrameSplitter s(bytes);
//     QByteArray piece;
//     while (s.nextPiece(&piece)) ...            // pieces cut at a following marker
//     if (auto last = s.lastPiece()) ...         // the tail, if the file leaves one
class GifFrameSplitter {
public:
    explicit GifFrameSplitter(QByteArray bytes);

    // False for an empty file: there is not even a first byte to head the frames.
    bool isValid() const { return !m_bytes.isEmpty(); }

    // Without any marker the header part is the first byte alone.
    QByteArray headerPart() const { return m_bytes.left(m_headerLength); }

    // Searches for the next marker after the current piece's start. When one is
    // found, hands out the piece up to it and moves on; otherwise returns false
    // and leaves the position on the last piece.
    bool nextPiece(QByteArray* piece);

    // The piece from the last marker found up to the file's third-last byte, or
    // nothing when fewer than three bytes are left there.
    std::optional<QByteArray> lastPiece() const;

    // The frame head is the first 16 bytes of a piece. A field lying beyond the
    // end of the piece cannot be read: nothing is returned.
    static std::optional<int> delayMs(const QByteArray& piece);  // Delay Time x 10
    static std::optional<QPoint> offset(const QByteArray& piece);  // Image Left, Image Top

    // Position of the 0x00 of the first marker at or after from, or -1.
    static qsizetype findMarker(const QByteArray& bytes, qsizetype from);

private:
    QByteArray m_bytes;
    qsizetype m_headerLength = 0;
    qsizetype m_pieceStart = 0;  // the 0xF9 of the current piece
};

} // namespace kwolte

#pragma once

#include <QByteArray>
#include <QImage>

namespace kwolte {

// Decodes the first image of a GIF stream as the frame splitter leaves it: no
// Trailer, perhaps a lone 0x21 after the image, and for the last frame without
// the Block Terminator that closes the image data.
//
// The result has the logical screen's size, is transparent outside the image,
// shows the image at its own place and leaves the Graphic Control Extension's
// transparent colour see-through. A null image means the stream cannot be
// decoded (no image, damaged or too short data, no colour table, absurd sizes).
class CutGifDecoder {
public:
    static QImage decode(const QByteArray& bytes);

    // Larger pictures are refused rather than allocated; the animated picture is
    // a small thing beside the grid.
    static constexpr qint64 MaxPixels = 16 * 1024 * 1024;
};

} // namespace kwolte

/*
 * Cuts the bytes of a GIF at its frame markers, decodes each piece with giflib as a GIF of its own
 * and lays the resulting pictures over one another. splitLikeTheGame puts the bytes up to the
 * first marker in front of each piece, so that decodePiece gets a proper start of a file. The
 * decoded canvases take their size from that shared header, which is why stackedScreen can draw
 * them all at 0, 0. Failures travel in SplitFrame::error.
 */
#include "SplitterView.h"

#include "GifEncoder.h"

#include <QPainter>

#include <cstring>

#include <gif_lib.h>

namespace kwolte::picturegen {

namespace {

struct Reader {
    const QByteArray* bytes;
    int position;
};

// giflib's read callback: near the end of the bytes it returns fewer than wanted, down to 0, which
// giflib takes as a read error.
int readBytes(GifFileType* gif, GifByteType* into, int wanted)
{
    auto* reader = static_cast<Reader*>(gif->UserData);
    const int n = std::max(0, std::min(wanted, int(reader->bytes->size()) - reader->position));
    std::memcpy(into, reader->bytes->constData() + reader->position, size_t(n));
    reader->position += n;
    return n;
}

// Decodes the first picture of a cut frame file. The last piece lacks its
// final block terminator, so giflib complains after filling the last line.
QImage decodePiece(const QByteArray& bytes, QString* error)
{
    Reader reader{&bytes, 0};
    int code = 0;
    GifFileType* gif = DGifOpen(&reader, readBytes, &code);
    if (!gif) {
        *error = QString("not a GIF: %1").arg(GifErrorString(code));
        return {};
    }
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    int transparent = -1;
    bool done = false;
    while (!done) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK) {
            *error = "no picture in the piece";
            break;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int extCode = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &extCode, &block) != GIF_OK) {
                *error = "broken extension";
                break;
            }
            // giflib puts the block's length in byte 0, so the flags are byte 1 and the
            // see-through index is byte 4.
            if (extCode == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1))
                transparent = block[4];
            // A failed read must end both loops: the null block ends this one, done the outer one.
            while (block)
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) {
                    *error = "broken extension";
                    block = nullptr;
                    done = true;
                }
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            done = true;
            if (DGifGetImageDesc(gif) != GIF_OK) {
                *error = "broken image descriptor";
                break;
            }
            const GifImageDesc& d = gif->Image;
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            if (!map) {
                *error = "no colour table";
                break;
            }
            QVector<GifPixelType> line(d.Width);
            for (int y = 0; y < d.Height; ++y) {
                // In a picture of 112 lines a failure at y = 111 is accepted; one at y = 50 stops
                // the decoding and leaves the lines above it on the canvas.
                if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK && y + 1 < d.Height) {
                    *error = QString("image data ends at line %1").arg(y);
                    break;
                }
                for (int x = 0; x < d.Width; ++x) {
                    const int index = line[x];
                    const int cx = d.Left + x;
                    const int cy = d.Top + y;
                    if (index == transparent || index >= map->ColorCount || cx >= canvas.width()
                        || cy >= canvas.height())
                        continue;
                    const GifColorType c = map->Colors[index];
                    canvas.setPixel(cx, cy, qRgb(c.Red, c.Green, c.Blue));
                }
            }
        } else {
            *error = "the piece ends before a picture";
            break;
        }
    }
    DGifCloseFile(gif, &code);
    return canvas;
}

SplitFrame makeFrame(const QByteArray& header, const QByteArray& piece)
{
    SplitFrame frame;
    if (piece.size() < 16) {
        frame.error = "frame piece shorter than its head";
        return frame;
    }
    auto byte = [&](int i) { return int(quint8(piece[i])); };
    // Low byte first, in hundredths of a second: 44 and 1 give 44 + 256 = 300, so 3000 ms.
    frame.delayMs = (byte(3) + 256 * byte(4)) * 10;
    frame.canvas = decodePiece(header + piece, &frame.error);
    return frame;
}

} // namespace

QVector<SplitFrame> splitLikeTheGame(const QByteArray& b)
{
    QVector<SplitFrame> frames;
    const QVector<int> markers = frameMarkers(b);
    const int length = int(b.size());
    QByteArray header;
    int c = 1;
    if (markers.isEmpty()) {
        header = b.left(1);
    } else {
        // Ends with the marker's 00 21, so a piece starts at F9 and its delay sits at bytes 3 and
        // 4.
        header = b.left(markers[0] + 2);
        c = markers[0] + 2;
    }
    for (int m : markers) {
        // Skips the first marker, which lies at c - 2 and is already in the header.
        if (m < c + 1)
            continue;
        // Reaches through the next marker's 00 21; that 00 closes this frame's image data.
        frames.append(makeFrame(header, b.mid(c, m - c + 2)));
        c = m + 2;
    }
    if (c + 2 < length)
        frames.append(makeFrame(header, b.mid(c, length - 2 - c)));
    return frames;
}

// A last beyond the end stacks every frame; a negative one gives a fully transparent picture.
QImage stackedScreen(const QVector<SplitFrame>& frames, int last)
{
    if (frames.isEmpty() || frames[0].canvas.isNull())
        return {};
    QImage screen(frames[0].canvas.size(), QImage::Format_ARGB32);
    screen.fill(Qt::transparent);
    QPainter p(&screen);
    for (int k = 0; k <= last && k < frames.size(); ++k)
        p.drawImage(0, 0, frames[k].canvas);
    return screen;
}

} // namespace kwolte::picturegen

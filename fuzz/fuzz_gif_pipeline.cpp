// The animated picture from bytes to frames, as the animation makes them: cut
// into pieces, each frame file (header + piece) decoded, the frame's delay and
// (after the first) offset read; the first frame that fails ends the split.
#include "CutGifDecoder.h"
#include "GifFrameSplitter.h"

#include <QImage>

namespace {

bool makeFrame(int k, const QByteArray& header, const QByteArray& piece)
{
    using kwolte::GifFrameSplitter;
    if (!GifFrameSplitter::delayMs(piece))
        return false;
    if (k >= 1 && !GifFrameSplitter::offset(piece))
        return false;
    const QImage picture = kwolte::CutGifDecoder::decode(header + piece);
    return !picture.isNull();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwolte::GifFrameSplitter splitter(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!splitter.isValid())
        return 0;
    const QByteArray header = splitter.headerPart();
    int k = 0;
    QByteArray piece;
    while (splitter.nextPiece(&piece)) {
        if (!makeFrame(k++, header, piece))
            return 0;
    }
    if (const auto last = splitter.lastPiece())
        makeFrame(k, header, *last);
    return 0;
}

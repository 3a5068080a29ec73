#include "CutGifDecoder.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <vector>

namespace kwolte {

namespace {

// Serves the bytes to giflib. A last frame lacks the Block Terminator of its
// image data; once the image data is being read, a one-byte read at the very
// end gets that 0x00, so a complete image ends cleanly while a short one still
// fails inside the LZW decoder (an empty block where codes were expected).
struct MemoryReader {
    const QByteArray* bytes = nullptr;
    qsizetype pos = 0;
    bool inImageData = false;
    bool terminatorGiven = false;
};

int readFromMemory(GifFileType* gif, GifByteType* out, int wanted)
{
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    if (wanted <= 0)
        return 0;
    const qsizetype left = r->bytes->size() - r->pos;
    if (left == 0 && wanted == 1 && r->inImageData && !r->terminatorGiven) {
        *out = 0;
        r->terminatorGiven = true;
        return 1;
    }
    const int n = static_cast<int>(qMin<qsizetype>(wanted, left));
    std::memcpy(out, r->bytes->constData() + r->pos, static_cast<size_t>(n));
    r->pos += n;
    return n;
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

} // namespace

QImage CutGifDecoder::decode(const QByteArray& bytes)
{
    MemoryReader reader{&bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readFromMemory, &error));
    if (!gif)
        return {};
    const int screenWidth = gif->SWidth;
    const int screenHeight = gif->SHeight;
    if (screenWidth <= 0 || screenHeight <= 0 || qint64(screenWidth) * screenHeight > MaxPixels)
        return {};

    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            return {};
        if (type == IMAGE_DESC_RECORD_TYPE)
            break;
        if (type != EXTENSION_RECORD_TYPE)
            return {};  // the Trailer, or anything else, before any image
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
            return {};
        // The Graphic Control Extension nearest before the image is the one that counts.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
            transparent = (block[1] & 0x01) ? block[4] : -1;
        while (block) {
            if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                return {};
        }
    }

    if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
        return {};
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!colours || !colours->Colors || colours->ColorCount <= 0)
        return {};
    if (desc.Width < 0 || desc.Height < 0 || qint64(desc.Width) * desc.Height > MaxPixels)
        return {};

    std::vector<QRgb> palette(256, 0);  // out-of-range indices stay see-through
    for (int i = 0; i < qMin(colours->ColorCount, 256); ++i) {
        const GifColorType& c = colours->Colors[i];
        palette[i] = qRgb(c.Red, c.Green, c.Blue);
    }
    if (transparent >= 0)
        palette[transparent] = 0;

    QImage canvas(screenWidth, screenHeight, QImage::Format_ARGB32);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::transparent);
    if (desc.Width == 0 || desc.Height == 0)
        return canvas;

    // Interlaced images send rows in four passes.
    std::vector<int> rowOrder;
    rowOrder.reserve(static_cast<size_t>(desc.Height));
    if (desc.Interlace) {
        static const int start[] = {0, 4, 2, 1};
        static const int step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < desc.Height; y += step[pass])
                rowOrder.push_back(y);
    } else {
        for (int y = 0; y < desc.Height; ++y)
            rowOrder.push_back(y);
    }

    reader.inImageData = true;
    std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
    for (int row : rowOrder) {
        if (DGifGetLine(gif.get(), line.data(), desc.Width) == GIF_ERROR)
            return {};
        const int y = desc.Top + row;
        if (y < 0 || y >= screenHeight)
            continue;
        auto* out = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = 0; x < desc.Width; ++x) {
            const int cx = desc.Left + x;
            if (cx >= screenWidth)
                break;
            if (cx >= 0)
                out[cx] = palette[line[static_cast<size_t>(x)]];
        }
    }
    return canvas;
}

} // namespace kwolte

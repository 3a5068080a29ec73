/*
 * Turns a movie of palette indices into the bytes of a GIF with giflib, and stores bytes in a
 * file. stillGif() prepares a picture as a movie of one frame; encodeGif() then writes screen and
 * colour table, the optional repeat block and the frames, in that order. Failures come back as
 * false with a text in error.
 */
#include "GifEncoder.h"

#include "ColourQuantiser.h"

#include <QSaveFile>

#include <gif_lib.h>

namespace kwolte::picturegen {

namespace {

QString gifError(const char* what, int code)
{
    return QString("%1: %2").arg(what, QString::fromLatin1(GifErrorString(code)));
}

int appendBytes(GifFileType* gif, const GifByteType* data, int length)
{
    // giflib hands back the pointer given to EGifOpen, here the caller's QByteArray, which must
    // therefore live until the encoder is closed. Returning the full length reports success.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

} // namespace

bool encodeGif(const GifMovie& movie, QByteArray* bytes, QString* error)
{
    bytes->clear();
    if (movie.palette.isEmpty() || movie.palette.size() > 256 || movie.frames.isEmpty()) {
        *error = "a GIF needs 1 to 256 colours and at least one frame";
        return false;
    }
    int code = 0;
    GifFileType* gif = EGifOpen(bytes, appendBytes, &code);
    if (!gif) {
        *error = gifError("cannot start the encoder", code);
        return false;
    }
    // The colour table holds a power of two entries; the rest stays black.
    int tableSize = 2;
    // giflib refuses a colour map whose size is not a power of two. Five colours give 2, 4, 8; a
    // single one still gets a table of 2.
    while (tableSize < movie.palette.size())
        tableSize *= 2;
    QVector<GifColorType> colours(tableSize, GifColorType{0, 0, 0});
    for (int i = 0; i < movie.palette.size(); ++i)
        colours[i] = GifColorType{GifByteType(qRed(movie.palette[i])), GifByteType(qGreen(movie.palette[i])),
                                  GifByteType(qBlue(movie.palette[i]))};
    // This function owns the map and frees it below, after a failure as well: ok carries a failed
    // step past the later writes to that point.
    ColorMapObject* map = GifMakeMapObject(tableSize, colours.data());

    bool ok = map != nullptr;
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, movie.screen.width(), movie.screen.height(), 8, 0, map) == GIF_OK;
    if (ok && movie.loop) {
        const unsigned char repeat[3] = {1, 0, 0};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
             && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK
             && EGifPutExtensionBlock(gif, 3, repeat) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    for (const GifFrame& frame : movie.frames) {
        if (!ok)
            break;
        if (movie.controlBlocks) {
            // Bits 2 to 4 hold the disposal and bit 0 announces a transparent index: disposal 1
            // with transparency gives 5. The delay goes low byte first, so 300 becomes 0x2c, 0x01.
            const unsigned char control[4] = {
                static_cast<unsigned char>(((frame.disposal & 7) << 2) | (frame.transparentIndex >= 0 ? 1 : 0)),
                static_cast<unsigned char>(frame.delay & 0xff), static_cast<unsigned char>(frame.delay >> 8),
                static_cast<unsigned char>(frame.transparentIndex >= 0 ? frame.transparentIndex : 0)};
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
        }
        const QRect& a = frame.area;
        // Tested before a row is copied, so a frame whose pixel count does not match its area
        // fails and is not read past its end. The null map selects the global table.
        ok = ok && frame.pixels.size() == a.width() * a.height()
             && EGifPutImageDesc(gif, a.x(), a.y(), a.width(), a.height(), false, nullptr) == GIF_OK;
        QByteArray line(a.width(), 0);
        for (int y = 0; ok && y < a.height(); ++y) {
            // EGifPutLine wants a writable buffer, so each row goes through a copy and the frame
            // stays as it was.
            std::copy_n(frame.pixels.constData() + y * a.width(), a.width(), line.data());
            ok = EGifPutLine(gif, reinterpret_cast<GifPixelType*>(line.data()), a.width()) == GIF_OK;
        }
    }
    if (!ok)
        *error = gifError("cannot write the picture", gif->Error);
    GifFreeMapObject(map);
    // Closing has to follow a failure too; the ok test keeps the first error text.
    if (EGifCloseFile(gif, &code) != GIF_OK && ok) {
        *error = gifError("cannot finish the picture", code);
        ok = false;
    }
    return ok;
}

bool saveFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // If opening or writing fails, commit() is not reached and a file already at path stays as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

GifMovie stillGif(const QImage& picture)
{
    // RGB32 stores one QRgb per pixel, which the cast below relies on.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QVector<QRgb> pixels;
    pixels.reserve(rgb.width() * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        pixels.append(QVector<QRgb>(line, line + rgb.width()));
    }
    GifMovie movie;
    movie.screen = rgb.size();
    movie.palette = medianCutPalette(pixels, 256);
    movie.controlBlocks = false;
    PaletteMatcher matcher(movie.palette);
    GifFrame frame;
    frame.area = rgb.rect();
    frame.pixels = indexPixels(rgb, matcher, true);
    movie.frames.append(frame);
    return movie;
}

QVector<int> frameMarkers(const QByteArray& bytes)
{
    QVector<int> found;
    // The bound keeps the look ahead inside the data, so fewer than three bytes give an empty
    // list.
    for (int i = 0; i + 2 < bytes.size(); ++i)
        if (quint8(bytes[i]) == 0x00 && quint8(bytes[i + 1]) == 0x21 && quint8(bytes[i + 2]) == 0xF9)
            found.append(i);
    return found;
}

} // namespace kwolte::picturegen

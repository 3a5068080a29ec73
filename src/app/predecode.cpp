// Decodes a picture when the program is built, for the first window to show
// it without decoding a PNG at every start:
//   kwolte_predecode <picture> <file.pixels>
#include "Pictures.h"

#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: kwolte_predecode <picture> <file.pixels>\n", stderr);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        std::fprintf(stderr, "kwolte_predecode: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    // In the format a pixmap holds it in, as QPixmap::fromImage converts it:
    // showing it then converts nothing (a conversion that large starts Qt's
    // thread pool). Were a picture with an alpha channel wholly
    // opaque, the pixmap would convert it again, to the same pixels.
    const QImage image = decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                           : QImage::Format_RGB32);
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || !kwolte::writeDecodedPicture(image, out) || !out.commit()) {
        std::fprintf(stderr, "kwolte_predecode: cannot write %s (format %d)\n", argv[2], int(image.format()));
        return 1;
    }
    return 0;
}

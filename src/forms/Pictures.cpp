#include "Pictures.h"

#include "FatalError.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QResource>
#include <QScreen>
#include <QtEndian>

#include <cstring>
#include <optional>

namespace kwolte {

namespace {

QString doubleSizeName(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return path + QStringLiteral("@2x");
    return path.left(path.size() - suffix.size() - 1) + QStringLiteral("@2x.") + suffix;
}

// Read live from the screens: the application's own figure is kept from its
// first reading, which may come before the zoom.
bool screenShowsMoreThanTheDesign()
{
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() > 1)
            return true;
    return false;
}

// A decoded picture: this tag, then width, height and QImage::Format as
// 32-bit little-endian numbers, then the rows, top first, four bytes a pixel
// as QImage holds them (made by the build, so in the byte order it reads them).
constexpr char DecodedTag[8] = {'K', 'W', 'P', 'I', 'X', 'E', 'L', 'S'};
constexpr qint64 DecodedHeader = sizeof(DecodedTag) + 3 * 4;
constexpr quint32 LargestSide = 4096;

bool decodedFormat(quint32 format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// The picture the bytes hold, or a null image when they hold none.
QImage decodedPicture(const char* bytes, qint64 size, bool bytesStay = false)
{
    if (size < DecodedHeader || std::memcmp(bytes, DecodedTag, sizeof(DecodedTag)) != 0)
        return QImage();
    const uchar* numbers = reinterpret_cast<const uchar*>(bytes) + sizeof(DecodedTag);
    const quint32 width = qFromLittleEndian<quint32>(numbers);
    const quint32 height = qFromLittleEndian<quint32>(numbers + 4);
    const quint32 format = qFromLittleEndian<quint32>(numbers + 8);
    if (width == 0 || height == 0 || width > LargestSide || height > LargestSide || !decodedFormat(format) ||
        size != DecodedHeader + qint64(width) * height * 4)
        return QImage();
    const char* rows = bytes + DecodedHeader;
    const qsizetype row = qsizetype(width) * 4;
    // Bytes that stay as long as the program (built in, stored as they are)
    // are the picture itself, read-only (a change would copy them): nothing
    // is copied while the first window comes up. Their rows must lie as
    // QImage reads them, on four-byte boundaries.
    if (bytesStay && quintptr(rows) % 4 == 0)
        return QImage(reinterpret_cast<const uchar*>(rows), int(width), int(height), row, QImage::Format(format));
    QImage image{int(width), int(height), QImage::Format(format)};
    if (image.isNull())
        return QImage();
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), rows + y * row, row);
    return image;
}

// The program's own are built in, and read in place where they are stored
// as they are; one on disk is read only when it is a regular file no larger
// than the largest picture.
QImage readDecodedPicture(const QString& file)
{
    if (file.startsWith(QLatin1Char(':'))) {
        const QResource resource(file);
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
            return decodedPicture(reinterpret_cast<const char*>(resource.data()), resource.size(), true);
        const QByteArray bytes = resource.uncompressedData();
        return decodedPicture(bytes.constData(), bytes.size());
    }
    const std::optional<QByteArray> bytes =
        readRegularFile(file, DecodedHeader + qint64(LargestSide) * LargestSide * 4);
    return bytes ? decodedPicture(bytes->constData(), bytes->size()) : QImage();
}

} // namespace

bool writeDecodedPicture(const QImage& image, QIODevice& out)
{
    if (image.isNull() || !decodedFormat(image.format()))
        return false;
    uchar numbers[12];
    qToLittleEndian<quint32>(quint32(image.width()), numbers);
    qToLittleEndian<quint32>(quint32(image.height()), numbers + 4);
    qToLittleEndian<quint32>(quint32(image.format()), numbers + 8);
    if (out.write(DecodedTag, sizeof(DecodedTag)) != qint64(sizeof(DecodedTag)) ||
        out.write(reinterpret_cast<const char*>(numbers), sizeof(numbers)) != qint64(sizeof(numbers)))
        return false;
    const qint64 row = qint64(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        if (out.write(reinterpret_cast<const char*>(image.constScanLine(y)), row) != row)
            return false;
    return true;
}

QString sharpestPicture(const QString& path)
{
    if (screenShowsMoreThanTheDesign()) {
        const QString sharp = doubleSizeName(path);
        if (QFileInfo::exists(sharp))
            return sharp;
    }
    return path;
}

QImage readSharpestPicture(const QString& path)
{
    const QString file = sharpestPicture(path);
    QImage image = file.endsWith(QLatin1String(".pixels")) ? readDecodedPicture(file) : QImageReader(file).read();
    if (!image.isNull() && file != path)
        image.setDevicePixelRatio(2);
    return image;
}

QImage readNeededPicture(const QString& path)
{
    const QImage image = readSharpestPicture(path);
    if (image.isNull())
        throw FatalError::fileNotFound(path);
    return image;
}

} // namespace kwolte

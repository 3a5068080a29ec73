/*
 * Picks the double-size file beside a picture when the application's pixel ratio is above 1, and
 * otherwise falls back to the path as given.
 */
#include "Pictures.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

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

} // namespace

QString sharpestPicture(const QString& path)
{
    if (qApp && qApp->devicePixelRatio() > 1) {
        const QString sharp = doubleSizeName(path);
        if (QFileInfo::exists(sharp))
            return sharp;
    }
    return path;
}

QImage readSharpestPicture(const QString& path)
{
    const QString file = sharpestPicture(path);
    QImage image = QImageReader(file).read();
    // Ratio 2 makes a 200-pixel-wide file count as 100 wide in layout.
    if (!image.isNull() && file != path)
        image.setDevicePixelRatio(2);
    return image;
}

} // namespace kwolte

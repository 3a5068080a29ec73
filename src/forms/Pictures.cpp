#include "Pictures.h"

#include "FatalError.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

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

} // namespace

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
    QImage image = QImageReader(file).read();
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

/*
 * Holds the list of picture files and writes the files themselves. pictureFiles() names each file
 * with its size and format at every scale; the resource file texts and the checks are built on it.
 * writePictures draws the same set in its own sequence of calls, so a new picture has to be added
 * in both places. It makes the folders first, then the pictures per scale, then the program's
 * icons, and the two resource files last, stopping at the first failure.
 */
#include "PictureSet.h"

#include "AppIcon.h"
#include "Emblems.h"
#include "GifEncoder.h"
#include "SnowMotifs.h"
#include "SnowmanAnimation.h"
#include "WinterScenes.h"

#include <QDir>

namespace kwolte::picturegen {

namespace {

const QString Assets = "assets";
const QString Pictures = "data/Beeld";
// Lies inside the Assets folder, so qrcText has to leave it out explicitly.
const QString IconFolder = "assets/icon";

QString iconFile(int size) { return IconFolder + QString("/kwolte-%1.png").arg(size); }

QString qrcText()
{
    QString text = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/assets\">\n";
    for (const PictureFile& file : pictureFiles())
        if (file.path.startsWith(Assets + '/') && !file.path.startsWith(IconFolder + '/'))
            text += "    <file>" + file.path.mid(Assets.size() + 1) + "</file>\n";
    text += "  </qresource>\n</RCC>\n";
    return text;
}

// The program's icon has a resource file of its own: only the program itself
// carries it, not every library that shows the design's pictures.
QString iconQrcText()
{
    // The prefix is the root here, so a size of 64 would be reached in the program as
    // ":/icon/kwolte-64.png".
    QString text = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n";
    for (int size : appIconSizes())
        text += "    <file>" + iconFile(size).mid(Assets.size() + 1) + "</file>\n";
    text += "  </qresource>\n</RCC>\n";
    return text;
}

// A quality of -1 leaves the choice to Qt; the JPEG pictures pass JpegQuality. The error is set
// only on failure.
bool save(const QImage& image, const QString& path, const char* format, int quality, QString* error)
{
    if (!image.save(path, format, quality)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

// The 1 has to stay first: checkPictures measures the larger snowman against the frames it found
// at scale 1.
QList<int> pictureScales()
{
    return {1, 2};
}

QString scaledPath(const QString& path, int scale)
{
    if (scale == 1)
        return path;
    // The last dot is taken, so dots earlier in the path do no harm. The path must have an
    // extension.
    const int dot = path.lastIndexOf('.');
    return path.left(dot) + QString("@%1x").arg(scale) + path.mid(dot);
}

QVector<PictureFile> pictureFiles()
{
    QVector<PictureFile> design;
    design.append({Assets + "/logo.png", QSize(LogoWidth, LogoHeight), "png", true});
    for (const QString& name : iconNames())
        design.append({Assets + '/' + name + ".png", QSize(IconSize, IconSize), "png", true});
    design.append({Assets + "/goed.png", QSize(MarkSize, MarkSize), "png", true});
    design.append({Assets + "/fout.png", QSize(MarkSize, MarkSize), "png", true});
    design.append({Assets + "/hand.png", QSize(HandSize, HandSize), "png", true});
    for (int i = 1; i <= SceneCount; ++i)
        design.append({Pictures + QString("/winter%1.jpg").arg(i), QSize(SceneWidth, SceneHeight), "jpeg", false});
    for (int i = 1; i <= MotifCount; ++i)
        design.append({Pictures + QString("/sneeuw%1.jpg").arg(i), QSize(MotifWidth, MotifHeight), "jpeg", false});
    design.append({Pictures + "/winter0.gif", QSize(GoodbyeWidth, GoodbyeHeight), "gif", false});
    design.append({Pictures + "/sneeuwman.gif", QSize(SnowmanWidth, SnowmanHeight), "gif", false});

    // Each design file is followed directly by its larger version, with the size multiplied to
    // match. The icons are added afterwards without a scale mark and keep the default scale of 1.
    QVector<PictureFile> files;
    for (const PictureFile& file : design)
        for (int scale : pictureScales())
            files.append({scaledPath(file.path, scale), file.size * scale, file.format, file.seeThrough, scale});
    for (int size : appIconSizes())
        files.append({iconFile(size), QSize(size, size), "png", true});
    return files;
}

bool writePictures(const QString& root, SnowmanScreens* snowmanScreens, QString* error)
{
    const QDir dir(root);
    if (!dir.mkpath(Assets) || !dir.mkpath(Pictures) || !dir.mkpath(IconFolder)) {
        *error = "cannot make the folders under " + root;
        return false;
    }

    // Once a step fails, the && skips the remaining drawing and saving, so the error keeps the
    // message of the first failure.
    bool ok = true;
    for (int scale : pictureScales()) {
        // Takes the design-size path, adds the scale mark and places it under the root, so the
        // calls below name each picture only once.
        auto at = [&](const QString& relative) { return dir.filePath(scaledPath(relative, scale)); };
        ok = ok && save(logo(scale), at(Assets + "/logo.png"), "PNG", -1, error);
        for (const QString& name : iconNames())
            ok = ok && save(icon(name, scale), at(Assets + '/' + name + ".png"), "PNG", -1, error);
        ok = ok && save(rightMark(scale), at(Assets + "/goed.png"), "PNG", -1, error);
        ok = ok && save(wrongMark(scale), at(Assets + "/fout.png"), "PNG", -1, error);
        ok = ok && save(handPointer(scale), at(Assets + "/hand.png"), "PNG", -1, error);
        for (int i = 1; ok && i <= SceneCount; ++i)
            ok = save(winterScene(i, scale), at(Pictures + QString("/winter%1.jpg").arg(i)), "JPEG", JpegQuality,
                      error);
        for (int i = 1; ok && i <= MotifCount; ++i)
            ok = save(snowMotif(i, scale), at(Pictures + QString("/sneeuw%1.jpg").arg(i)), "JPEG", JpegQuality,
                      error);
        QByteArray still;
        ok = ok && encodeGif(stillGif(goodbyeSnowman(scale)), &still, error)
             && saveFile(at(Pictures + "/winter0.gif"), still, error);
        QVector<QImage> screens;
        ok = ok && writeSnowmanGif(at(Pictures + "/sneeuwman.gif"), scale, &screens, error);
        // The screens are handed over per scale, so that checkPictures can compare the written
        // file with what was drawn.
        snowmanScreens->insert(scale, screens);
    }
    for (int size : appIconSizes())
        ok = ok && save(appIcon(size), dir.filePath(iconFile(size)), "PNG", -1, error);
    if (!ok)
        return false;

    // The resource files come last, so they are written only after all the pictures they list have
    // been saved.
    return saveFile(dir.filePath(Assets + "/assets.qrc"), qrcText().toUtf8(), error)
           && saveFile(dir.filePath(Assets + "/icon.qrc"), iconQrcText().toUtf8(), error);
}

} // namespace kwolte::picturegen

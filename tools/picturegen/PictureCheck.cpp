#include "PictureSet.h"

#include "Emblems.h"
#include "GifEncoder.h"
#include "SnowmanAnimation.h"
#include "SplitterView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <gif_lib.h>

// The self-check: every picture must load in Qt at its intended size, and the
// animated snowman must survive the game's frame splitter.
namespace kwolte::picturegen {

namespace {

// A frame that changes fewer pixels than this cannot be seen to move.
constexpr int MinChangedPixels = 20;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void checkPicture(const QString& root, const PictureFile& want, QStringList& problems)
{
    const QString path = QDir(root).filePath(want.path);
    if (!QFileInfo(path).isFile()) {
        problems << want.path + ": missing";
        return;
    }
    QImageReader reader(path);
    if (reader.format() != want.format) {
        problems << QString("%1: format '%2', wanted '%3'")
                        .arg(want.path, QString::fromLatin1(reader.format()), QString::fromLatin1(want.format));
        return;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        problems << want.path + ": Qt cannot read it: " + reader.errorString();
        return;
    }
    if (image.size() != want.size)
        problems << QString("%1: %2x%3, wanted %4x%5")
                        .arg(want.path)
                        .arg(image.width())
                        .arg(image.height())
                        .arg(want.size.width())
                        .arg(want.size.height());
    if (want.seeThrough && (!image.hasAlphaChannel() || qAlpha(image.pixel(0, 0)) != 0))
        problems << want.path + ": its background is not transparent";
    if (want.format == "jpeg" && QFileInfo(path).size() > MaxJpegBytes)
        problems << QString("%1: %2 bytes, more than %3").arg(want.path).arg(QFileInfo(path).size()).arg(MaxJpegBytes);
    if (want.format == "gif" && !readAll(path).startsWith("GIF89a"))
        problems << want.path + ": not a GIF89a file";
}

void checkHand(const QString& root, QStringList& problems)
{
    const QImage hand(QDir(root).filePath("assets/hand.png"));
    if (hand.isNull())
        return;
    const QRgb tip = hand.pixel(HandHotSpot);
    if (qAlpha(tip) < 128)
        problems << "hand.png: nothing drawn at the hot spot";
    for (int y = 0; y < HandHotSpot.y() - 1; ++y)
        for (int x = 0; x < hand.width(); ++x)
            if (qAlpha(hand.pixel(x, y)) != 0)
                problems << QString("hand.png: pixel (%1,%2) above the fingertip is drawn").arg(x).arg(y);
}

void checkQrc(const QString& root, QStringList& problems)
{
    const QString text = QString::fromUtf8(readAll(QDir(root).filePath("assets/assets.qrc")));
    if (!text.contains("prefix=\"/assets\""))
        problems << "assets.qrc: missing or without the /assets prefix";
    const QString icons = QString::fromUtf8(readAll(QDir(root).filePath("assets/icon.qrc")));
    for (const PictureFile& file : pictureFiles()) {
        if (!file.path.startsWith("assets/"))
            continue;
        // The program's icon has its own resource file.
        const bool icon = file.path.startsWith("assets/icon/");
        if (!(icon ? icons : text).contains("<file>" + file.path.mid(7) + "</file>"))
            problems << (icon ? "icon.qrc" : "assets.qrc") + QString(": does not list ") + file.path;
    }
}

struct WholeFileFrame {
    QRect area;
    int delay = -1;
    int disposal = -1;
    bool seeThrough = false;
    QImage viewer;  // frames 0 .. this one composed as a GIF viewer shows them
};

// The frames as an ordinary GIF reader (giflib) finds them in the whole file,
// each laid over the ones before it where it is not see-through.
QVector<WholeFileFrame> framesOf(const QString& path, QString* error)
{
    QVector<WholeFileFrame> frames;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &code);
    if (!gif) {
        *error = GifErrorString(code);
        return frames;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        *error = GifErrorString(gif->Error);
    } else {
        QImage screen(gif->SWidth, gif->SHeight, QImage::Format_ARGB32);
        screen.fill(Qt::transparent);
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            const GifImageDesc& d = image.ImageDesc;
            WholeFileFrame frame;
            frame.area = QRect(d.Left, d.Top, d.Width, d.Height);
            int transparent = NO_TRANSPARENT_COLOR;
            GraphicsControlBlock gcb;
            if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
                frame.delay = gcb.DelayTime;
                frame.disposal = gcb.DisposalMode;
                transparent = gcb.TransparentColor;
                frame.seeThrough = transparent != NO_TRANSPARENT_COLOR;
            }
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            for (int y = 0; map && y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    const int index = image.RasterBits[y * d.Width + x];
                    if (index != transparent && index < map->ColorCount
                        && screen.rect().contains(d.Left + x, d.Top + y)) {
                        const GifColorType c = map->Colors[index];
                        screen.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
                    }
                }
            frame.viewer = screen;
            frames.append(frame);
        }
    }
    DGifCloseFile(gif, &code);
    return frames;
}

void checkSnowman(const QString& root, const QVector<QImage>& screens, QStringList& problems)
{
    const QString name = "sneeuwman.gif";
    const QString path = QDir(root).filePath("data/Beeld/" + name);
    const QByteArray bytes = readAll(path);
    if (bytes.size() < 13)
        return;
    auto byte = [&](int i) { return i < bytes.size() ? int(quint8(bytes[i])) : -1; };
    if (byte(6) + 256 * byte(7) != SnowmanWidth || byte(8) + 256 * byte(9) != SnowmanHeight)
        problems << name + ": the logical screen is not 87x112";

    const QVector<int> markers = frameMarkers(bytes);
    for (int m : markers)
        if (byte(m + 3) != 4 || byte(m + 8) != 0 || byte(m + 9) != 0x2C)
            problems << QString("%1: the marker at byte %2 is not a Graphic Control Extension followed by an "
                                "Image Descriptor")
                            .arg(name)
                            .arg(m);

    QString error;
    const QVector<WholeFileFrame> frames = framesOf(path, &error);
    if (!error.isEmpty())
        problems << name + ": giflib cannot read it: " + error;
    if (frames.size() != markers.size())
        problems << QString("%1: %2 frames but %3 markers 00 21 F9").arg(name).arg(frames.size()).arg(markers.size());
    if (frames.size() < 6 || frames.size() > 10)
        problems << QString("%1: %2 frames, wanted 6 to 10").arg(name).arg(frames.size());
    QImageReader reader(path);
    if (reader.imageCount() != frames.size())
        problems << QString("%1: Qt counts %2 frames").arg(name).arg(reader.imageCount());

    for (int k = 0; k < frames.size(); ++k) {
        const WholeFileFrame& f = frames[k];
        const QString which = QString("%1 frame %2: ").arg(name).arg(k);
        if (f.delay < 10 || f.delay > 40 || (k == 0 && f.delay < 30))
            problems << which + QString("delay %1").arg(f.delay);
        if (k == 0) {
            if (f.area != QRect(0, 0, SnowmanWidth, SnowmanHeight) || f.seeThrough)
                problems << which + "is not the whole, solid picture";
            continue;
        }
        if (!f.seeThrough)
            problems << which + "has no transparent colour";
        if (f.disposal != DISPOSE_DO_NOT)
            problems << which + QString("disposal %1: a viewer would not keep the frames below").arg(f.disposal);
        if (!QRect(0, 0, SnowmanWidth, SnowmanHeight).contains(f.area))
            problems << which + QString("placed at (%1,%2) size %3x%4 falls off the snowman")
                                    .arg(f.area.x())
                                    .arg(f.area.y())
                                    .arg(f.area.width())
                                    .arg(f.area.height());
        // Every frame must visibly move something.
        int changed = 0;
        for (int y = 0; y < SnowmanHeight; ++y)
            for (int x = 0; x < SnowmanWidth; ++x)
                changed += f.viewer.pixel(x, y) != frames[k - 1].viewer.pixel(x, y);
        if (changed < MinChangedPixels)
            problems << which + QString("changes only %1 pixels").arg(changed);
    }

    const QVector<SplitFrame> cut = splitLikeTheGame(bytes);
    if (cut.size() != frames.size()) {
        problems << QString("%1: the game's splitter finds %2 frames").arg(name).arg(cut.size());
        return;
    }
    for (int k = 0; k < cut.size(); ++k) {
        const QString which = QString("%1 frame %2 in the game: ").arg(name).arg(k);
        if (!cut[k].error.isEmpty()) {
            problems << which + cut[k].error;
            continue;
        }
        if (cut[k].delayMs != frames[k].delay * 10)
            problems << which + QString("delay %1 ms").arg(cut[k].delayMs);
        const QImage screen = stackedScreen(cut, k);
        bool solid = true;
        for (int y = 0; y < screen.height() && solid; ++y)
            for (int x = 0; x < screen.width() && solid; ++x)
                solid = qAlpha(screen.pixel(x, y)) == 255;
        if (!solid)
            problems << which + "leaves see-through holes";
        if (k < screens.size() && screen.convertToFormat(QImage::Format_RGB32) != screens[k])
            problems << which + "does not look as drawn";
        if (screen != frames[k].viewer)
            problems << which + "does not look as in a GIF viewer";
    }
}

} // namespace

QStringList checkPictures(const QString& root, const QVector<QImage>& snowmanScreens)
{
    QStringList problems;
    for (const PictureFile& file : pictureFiles())
        checkPicture(root, file, problems);
    checkHand(root, problems);
    checkQrc(root, problems);
    QImageReader still(QDir(root).filePath("data/Beeld/winter0.gif"));
    if (still.imageCount() != 1)
        problems << QString("winter0.gif: %1 frames, wanted a single one").arg(still.imageCount());
    checkSnowman(root, snowmanScreens, problems);
    return problems;
}

} // namespace kwolte::picturegen

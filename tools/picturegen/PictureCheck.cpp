/*
 * Tests picture files on disk and gathers the findings as lines of text in one shared list, which
 * the helpers append to and checkPictures returns. checkPictures goes through the list from
 * pictureFiles() first, then the resource files, then once per scale the hand, the still GIF and
 * the snowman. The snowman's frames are read in two ways, by giflib in framesOf and by
 * splitLikeTheGame, and both must give the same screens. The frames found at scale 1 are the
 * measure for the larger file, so that scale has to come first.
 */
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
// Mean channel difference (0 .. 255) allowed between a larger picture shrunk
// back and its design-size file.
constexpr double MaxShrunkDifference = 3.0;

// A file that cannot be opened gives the same empty array as an empty file. Callers need no
// separate error path: their tests on the content fail or stop at the length.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing file, a wrong format or a picture that cannot be decoded ends the work on that file,
// because the later tests need an image. Those later tests do not depend on each other, so one
// file can add several lines.
void checkPicture(const QString& root, const PictureFile& want, QStringList& problems)
{
    const QString path = QDir(root).filePath(want.path);
    if (!QFileInfo(path).isFile()) {
        problems << want.path + ": missing";
        return;
    }
    QImageReader reader(path);
    // The format is empty when no image handler can read the file, so an unknown or damaged header
    // is already caught here.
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
    // The single pixel at the top left stands for the whole background: a see-through picture has
    // to leave that corner undrawn.
    if (want.seeThrough && (!image.hasAlphaChannel() || qAlpha(image.pixel(0, 0)) != 0))
        problems << want.path + ": its background is not transparent";
    // The limit grows with the number of pixels: 120 * 1024 = 122880 bytes at scale 1, and 122880
    // * 2 * 2 = 491520 bytes at scale 2.
    const qint64 maxJpegBytes = MaxJpegBytes * want.scale * want.scale;
    if (want.format == "jpeg" && QFileInfo(path).size() > maxJpegBytes)
        problems << QString("%1: %2 bytes, more than %3").arg(want.path).arg(QFileInfo(path).size()).arg(maxJpegBytes);
    // Qt reports "gif" for GIF87a as well, and that older version has no transparency or frame
    // delays, so the signature is read from the bytes.
    if (want.format == "gif" && !readAll(path).startsWith("GIF89a"))
        problems << want.path + ": not a GIF89a file";
}

// Mean of the channel differences, alpha included, in 0 .. 255.
double meanDifference(const QImage& a, const QImage& b)
{
    // One common format lets the loops below read each scan line as QRgb, whether the file was
    // loaded with a palette, without alpha or with it.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    // 255 is the largest mean there can be, so pictures that cannot be compared exceed whatever
    // limit the caller sets.
    if (x.size() != y.size() || x.isNull())
        return 255;
    // One pixel can add 4 * 255 = 1020, so an int would overflow after about 2.1 million pixels.
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += qAbs(qRed(p[col]) - qRed(q[col])) + qAbs(qGreen(p[col]) - qGreen(q[col]))
                   + qAbs(qBlue(p[col]) - qBlue(q[col])) + qAbs(qAlpha(p[col]) - qAlpha(q[col]));
    }
    // The 4.0 averages over the four channels and keeps the division in floating point. If only
    // red differs, by 4 in every pixel, the result is 1.0.
    return sum / (4.0 * x.width() * x.height());
}

// A larger picture must be the design-size drawing with finer detail, not
// another layout: shrunk back it looks like the design-size file. Drawn alike
// they differ by about 1 (2 for the dithered still); a picture drawn at the
// design size in a corner, or laid out afresh, differs by tens.
void checkSameDrawing(const QString& root, const PictureFile& larger, QStringList& problems)
{
    QString designPath = larger.path;
    designPath.replace(QString("@%1x.").arg(larger.scale), ".");
    // QImage loads only the first frame of an animated GIF. The later frames of the snowman are
    // compared in compareSnowmen and checkSnowman.
    const QImage big(QDir(root).filePath(larger.path));
    const QImage small(QDir(root).filePath(designPath));
    if (big.isNull() || small.isNull() || big.size() != small.size() * larger.scale)
        return; // missing or of the wrong size: already told
    // Smooth scaling blends neighbouring pixels, so finer detail averages out instead of counting
    // as a difference.
    const double difference =
        meanDifference(big.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), small);
    if (difference > MaxShrunkDifference)
        problems << QString("%1: shrunk to %2x%3 it differs from %4 by %5 on average, more than %6")
                        .arg(larger.path)
                        .arg(small.width())
                        .arg(small.height())
                        .arg(designPath)
                        .arg(difference, 0, 'f', 2)
                        .arg(MaxShrunkDifference);
}

// The hot spot is given in design coordinates and multiplied by the scale, so one constant serves
// both files. A hand that cannot be loaded is passed over, as checkPicture has reported it.
void checkHand(const QString& root, int scale, QStringList& problems)
{
    const QString name = scaledPath("hand.png", scale);
    const QImage hand(QDir(root).filePath("assets/" + name));
    if (hand.isNull())
        return;
    // An alpha of 128 or more means at least half opaque, so the faint rim of a soft edge does not
    // count as drawn.
    const QRgb tip = hand.pixel(HandHotSpot * scale);
    if (qAlpha(tip) < 128)
        problems << name + ": nothing drawn at the hot spot";
    // The design row directly above the hot spot is exempt. With a hot spot at y = 5, rows 0 to 3
    // must be empty at scale 1 and rows 0 to 7 at scale 2. Each drawn pixel adds its own line.
    for (int y = 0; y < (HandHotSpot.y() - 1) * scale; ++y)
        for (int x = 0; x < hand.width(); ++x)
            if (qAlpha(hand.pixel(x, y)) != 0)
                problems << QString("%1: pixel (%2,%3) above the fingertip is drawn").arg(name).arg(x).arg(y);
}

// Looks for each wanted entry as plain text and does not parse the XML, so the entries must be
// written exactly as qrcText and iconQrcText write them. Entries that are listed without being
// wanted go unnoticed.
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

// One frame as giflib reports it. The delay is in hundredths of a second, and -1 in delay or
// disposal means that the frame has no Graphic Control Extension. The area is in pixels of the
// file's logical screen.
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
    // When the file cannot be read through, the error is set and the list stays empty, but the
    // handle is still closed below.
    if (DGifSlurp(gif) != GIF_OK) {
        *error = GifErrorString(gif->Error);
    } else {
        QImage screen(gif->SWidth, gif->SHeight, QImage::Format_ARGB32);
        screen.fill(Qt::transparent);
        // Frames are only laid on top of each other and the disposal is not carried out. That
        // matches a viewer as long as the frames are left in place, which is why checkSnowman
        // insists on DISPOSE_DO_NOT for the frames after the first.
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            const GifImageDesc& d = image.ImageDesc;
            WholeFileFrame frame;
            frame.area = QRect(d.Left, d.Top, d.Width, d.Height);
            int transparent = NO_TRANSPARENT_COLOR;
            GraphicsControlBlock gcb;
            // Without a control extension the call fails, the defaults of -1 stay and no index is
            // treated as transparent.
            if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
                frame.delay = gcb.DelayTime;
                frame.disposal = gcb.DisposalMode;
                transparent = gcb.TransparentColor;
                frame.seeThrough = transparent != NO_TRANSPARENT_COLOR;
            }
            // A frame's own palette goes before the palette of the whole file. With neither, the
            // frame paints nothing and its screen equals the one before.
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            for (int y = 0; map && y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    const int index = image.RasterBits[y * d.Width + x];
                    // An index past the palette or a pixel outside the screen is skipped, so a
                    // malformed frame cannot lead to reading or writing out of bounds.
                    if (index != transparent && index < map->ColorCount
                        && screen.rect().contains(d.Left + x, d.Top + y)) {
                        const GifColorType c = map->Colors[index];
                        screen.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
                    }
                }
            // QImage shares its pixels until one copy is written to. The next setPixel gives the
            // screen its own copy, so the stored one keeps the state after this frame.
            frame.viewer = screen;
            frames.append(frame);
        }
    }
    DGifCloseFile(gif, &code);
    return frames;
}

// Checks one snowman file and returns its frames as a viewer finds them.
QVector<WholeFileFrame> checkSnowman(const QString& root, int scale, const QVector<QImage>& screens,
                                     QStringList& problems)
{
    const QString name = scaledPath("sneeuwman.gif", scale);
    const QString path = QDir(root).filePath("data/Beeld/" + name);
    const QByteArray bytes = readAll(path);
    // A GIF begins with a 6-byte signature and a 7-byte logical screen descriptor; anything
    // shorter has no size to test.
    if (bytes.size() < 13)
        return {};
    const QRect whole(0, 0, SnowmanWidth * scale, SnowmanHeight * scale);
    // Past the end the result is -1, which equals no byte value, so a marker close to the end
    // fails its test instead of reading outside the array.
    auto byte = [&](int i) { return i < bytes.size() ? int(quint8(bytes[i])) : -1; };
    // Width and height are stored low byte first: 0x90 0x01 means 144 + 256 * 1 = 400. The loops
    // below rely on this match when they read pixels over the whole area.
    if (byte(6) + 256 * byte(7) != whole.width() || byte(8) + 256 * byte(9) != whole.height()) {
        // Its frames cannot be compared with the snowman's place and size.
        problems << QString("%1: the logical screen is not %2x%3").arg(name).arg(whole.width()).arg(whole.height());
        return {};
    }

    const QVector<int> markers = frameMarkers(bytes);
    // Counted from the 00 of the marker 00 21 F9, offset 3 holds the block size 4, offsets 4 to 7
    // the data, offset 8 the closing 0 and offset 9 the 0x2C that opens an image.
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
        // In hundredths of a second: each frame stays for 100 to 400 ms and the first for at least
        // 300 ms. A missing delay of -1 fails as well.
        if (f.delay < 10 || f.delay > 40 || (k == 0 && f.delay < 30))
            problems << which + QString("delay %1").arg(f.delay);
        if (k == 0) {
            // The first frame has to fill every pixel, because the later ones only patch it. The
            // tests below do not apply to it, since it has no frame before it.
            if (f.area != whole || f.seeThrough)
                problems << which + "is not the whole, solid picture";
            continue;
        }
        if (!f.seeThrough)
            problems << which + "has no transparent colour";
        if (f.disposal != DISPOSE_DO_NOT)
            problems << which + QString("disposal %1: a viewer would not keep the frames below").arg(f.disposal);
        if (!whole.contains(f.area))
            problems << which + QString("placed at (%1,%2) size %3x%4 falls off the snowman")
                                    .arg(f.area.x())
                                    .arg(f.area.y())
                                    .arg(f.area.width())
                                    .arg(f.area.height());
        // Every frame must visibly move something.
        int changed = 0;
        // The composed screens are compared, not the patches, so a patch that repaints the same
        // colours counts as no change.
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                changed += f.viewer.pixel(x, y) != frames[k - 1].viewer.pixel(x, y);
        // The threshold follows the area: 20 pixels at scale 1 and 80 at scale 2.
        if (changed < MinChangedPixels * scale * scale)
            problems << which + QString("changes only %1 pixels").arg(changed);
    }

    const QVector<SplitFrame> cut = splitLikeTheGame(bytes);
    // The comparisons below pair the two lists by index, which makes sense only when they are
    // equally long.
    if (cut.size() != frames.size()) {
        problems << QString("%1: the game's splitter finds %2 frames").arg(name).arg(cut.size());
        return frames;
    }
    for (int k = 0; k < cut.size(); ++k) {
        const QString which = QString("%1 frame %2 in the game: ").arg(name).arg(k);
        if (!cut[k].error.isEmpty()) {
            problems << which + cut[k].error;
            continue;
        }
        // giflib counts in hundredths of a second and the splitter in milliseconds: a delay of 12
        // must come out as 120.
        if (cut[k].delayMs != frames[k].delay * 10)
            problems << which + QString("delay %1 ms").arg(cut[k].delayMs);
        const QImage screen = stackedScreen(cut, k);
        bool solid = true;
        for (int y = 0; y < screen.height() && solid; ++y)
            for (int x = 0; x < screen.width() && solid; ++x)
                solid = qAlpha(screen.pixel(x, y)) == 255;
        if (!solid)
            problems << which + "leaves see-through holes";
        // QImage's comparison also looks at the pixel format, hence the conversion. Without
        // screens from the drawing step the list is empty and this test is skipped.
        if (k < screens.size() && screen.convertToFormat(QImage::Format_RGB32) != screens[k])
            problems << which + "does not look as drawn";
        if (screen != frames[k].viewer)
            problems << which + "does not look as in a GIF viewer";
    }
    return frames;
}

// The larger snowman must move exactly like the design-size one: the same
// frames, times and disposal, every frame at twice the place and size.
void compareSnowmen(const QVector<WholeFileFrame>& design, const QVector<WholeFileFrame>& larger, int scale,
                    QStringList& problems)
{
    const QString name = scaledPath("sneeuwman.gif", scale);
    // An empty list means that checkSnowman could not read that file and there is nothing to pair.
    if (design.isEmpty() || larger.isEmpty())
        return;
    if (larger.size() != design.size()) {
        problems << QString("%1: %2 frames, sneeuwman.gif has %3").arg(name).arg(larger.size()).arg(design.size());
        return;
    }
    for (int k = 0; k < design.size(); ++k) {
        const WholeFileFrame& a = design[k];
        const WholeFileFrame& b = larger[k];
        const QString which = QString("%1 frame %2: ").arg(name).arg(k);
        if (b.delay != a.delay || b.disposal != a.disposal || b.seeThrough != a.seeThrough)
            problems << which + QString("delay %1, disposal %2, see-through %3; sneeuwman.gif has %4, %5, %6")
                                    .arg(b.delay)
                                    .arg(b.disposal)
                                    .arg(b.seeThrough ? "yes" : "no")
                                    .arg(a.delay)
                                    .arg(a.disposal)
                                    .arg(a.seeThrough ? "yes" : "no");
        // Position and size are multiplied separately because QRect's right and bottom edges are
        // inclusive, so scaling its corners would give another size. An area at (10,20) of 30x40
        // must become (20,40) of 60x80.
        const QRect want(a.area.topLeft() * scale, a.area.size() * scale);
        if (b.area != want)
            problems << which + QString("placed at (%1,%2) size %3x%4, wanted (%5,%6) size %7x%8")
                                    .arg(b.area.x())
                                    .arg(b.area.y())
                                    .arg(b.area.width())
                                    .arg(b.area.height())
                                    .arg(want.x())
                                    .arg(want.y())
                                    .arg(want.width())
                                    .arg(want.height());
    }
}

} // namespace

QStringList checkPictures(const QString& root, const SnowmanScreens& snowmanScreens)
{
    QStringList problems;
    for (const PictureFile& file : pictureFiles()) {
        checkPicture(root, file, problems);
        if (file.scale != 1)
            checkSameDrawing(root, file, problems);
    }
    checkQrc(root, problems);
    // Filled in the round for scale 1 and used in the later ones, which works because
    // pictureScales() starts with 1.
    QVector<WholeFileFrame> design;
    for (int scale : pictureScales()) {
        checkHand(root, scale, problems);
        const QString still = scaledPath("winter0.gif", scale);
        QImageReader reader(QDir(root).filePath("data/Beeld/" + still));
        if (reader.imageCount() != 1)
            problems << QString("%1: %2 frames, wanted a single one").arg(still).arg(reader.imageCount());
        // value() gives an empty list for a scale that has no screens, and checkSnowman then
        // leaves out the comparison with the drawing.
        const QVector<WholeFileFrame> frames = checkSnowman(root, scale, snowmanScreens.value(scale), problems);
        if (scale == 1)
            design = frames;
        else
            compareSnowmen(design, frames, scale, problems);
    }
    return problems;
}

} // namespace kwolte::picturegen

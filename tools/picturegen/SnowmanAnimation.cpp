#include "SnowmanAnimation.h"

#include "ColourQuantiser.h"
#include "Painting.h"
#include "Rng.h"

#include <algorithm>
#include <numeric>

namespace kwolte::picturegen {

namespace {

constexpr int Transparent = 255;

struct Pose {
    qreal rightArm = 112;
    bool eyesClosed = false;
    bool hatLifted = false;
    int snowPhase = 0; // 0..2; three steps bring the falling snow round again
};

QImage drawSnowman(const Pose& pose, int scale)
{
    QImage image(SnowmanWidth * scale, SnowmanHeight * scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    designScale(p, scale);
    const QRectF all(0, 0, SnowmanWidth, SnowmanHeight);
    fillVertical(p, all, rgb(0x7cc0f2), rgb(0xe4f4ff));
    glow(p, QPointF(78, 10), 14, rgb(0xfff59d, 200));
    // Snow falls in a pattern that repeats every SnowmanHeight pixels, so that
    // moving it down a third of that three times brings it back where it began.
    static const QPointF flakes[] = {{8, 6},   {27, 20}, {70, 30}, {15, 48}, {80, 58},
                                     {55, 8},  {36, 70}, {6, 86},  {74, 90}, {46, 100}};
    const qreal shift = pose.snowPhase * SnowmanHeight / 3.0;
    for (const QPointF& f : flakes) {
        const qreal y = std::fmod(f.y() + shift, qreal(SnowmanHeight));
        for (qreal copy : {y - SnowmanHeight, y}) {
            glow(p, QPointF(f.x(), copy), 3.2, rgb(0xffffff, 150));
            p.setPen(Qt::NoPen);
            p.setBrush(rgb(0xffffff));
            p.drawEllipse(QPointF(f.x(), copy), 1.4, 1.4);
        }
    }
    fillVertical(p, groundShape({{0, 96}, {30, 92}, {60, 95}, {87, 91}}, SnowmanHeight), rgb(0xffffff),
                 rgb(0xd3e4f5));
    pine(p, QPointF(9, 99), 34, rgb(0x2e7d4f));
    SnowmanLook look;
    look.leftArm = 118;
    look.rightArm = pose.rightArm;
    look.eyesClosed = pose.eyesClosed;
    look.hatLift = pose.hatLifted ? 0.065 : 0;
    look.hatTilt = pose.hatLifted ? -8 : 0;
    snowman(p, QPointF(44, 108), 106, look);
    return image;
}

QVector<QRgb> allPixels(const QVector<SnowmanStep>& steps)
{
    QVector<QRgb> pixels;
    for (const SnowmanStep& step : steps) {
        const QImage rgb = step.screen.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            pixels.append(QVector<QRgb>(line, line + rgb.width()));
        }
    }
    return pixels;
}

} // namespace

QVector<SnowmanStep> snowmanSteps(int scale)
{
    const qreal rest = 112;
    const qreal half = 138;
    const qreal up = 164;
    struct Step {
        Pose pose;
        int delay;
    };
    const Step script[] = {
        {{rest, false, false, 0}, 40}, // standing still: the first picture
        {{half, false, false, 0}, 12}, // waving ...
        {{up, false, false, 0}, 20},
        {{up, false, false, 1}, 20},   // ... while the snow falls on
        {{half, false, false, 1}, 12},
        {{rest, false, false, 1}, 15},
        {{rest, false, false, 2}, 25},
        {{rest, true, false, 2}, 10},  // a blink
        {{rest, false, true, 2}, 25},  // a friendly hat lift
        {{rest, false, false, 2}, 30}, // and the hat back on; the snow then falls into frame 0
    };
    QVector<SnowmanStep> steps;
    for (const Step& s : script)
        steps.append({drawSnowman(s.pose, scale), s.delay});
    return steps;
}

SnowmanGif buildSnowmanGif(const QVector<SnowmanStep>& steps, quint32 paletteShuffle,
                           const QVector<QRect>& areas)
{
    SnowmanGif result;
    if (steps.isEmpty())
        return result;
    QVector<QRgb> palette = medianCutPalette(allPixels(steps), Transparent);
    if (paletteShuffle != 0) {
        Rng rng(paletteShuffle);
        for (int i = int(palette.size()) - 1; i > 0; --i)
            std::swap(palette[i], palette[rng.below(i + 1)]);
    }
    PaletteMatcher matcher(palette);
    QVector<QByteArray> indexed;
    for (const SnowmanStep& step : steps)
        indexed.append(indexPixels(step.screen, matcher, false));
    while (palette.size() < Transparent)
        palette.append(qRgb(0, 0, 0));
    palette.append(qRgb(255, 255, 255)); // the see-through entry

    const QSize size = steps.first().screen.size();
    const int w = size.width();
    const int h = size.height();
    GifMovie& movie = result.movie;
    movie.screen = size;
    movie.loop = true; // its block ends in 0x00, right before the first frame's marker
    movie.palette = palette;
    for (int k = 0; k < indexed.size(); ++k) {
        // A frame kept to a given area leaves the picture below alone outside it:
        // only the faint rim of a glow can differ there (a few pixels where the
        // finer drawing rounds to another colour than the design size did).
        if (k > 0 && k < areas.size())
            for (int i = 0; i < w * h; ++i)
                if (!areas[k].contains(i % w, i / w))
                    indexed[k][i] = indexed[k - 1][i];
        QImage screen(size, QImage::Format_RGB32);
        for (int i = 0; i < w * h; ++i)
            screen.setPixel(i % w, i / w, palette[quint8(indexed[k][i])]);
        result.screens.append(screen);

        GifFrame frame;
        frame.delay = steps[k].delay;
        if (k == 0) {
            frame.area = QRect(QPoint(0, 0), size);
            frame.pixels = indexed[0];
            movie.frames.append(frame);
            continue;
        }
        // An ordinary overlay: the rectangle that changes, at its own place,
        // see-through wherever the picture below stays as it was.
        QRect changed = k < areas.size() ? areas[k] : QRect();
        for (int i = 0; i < w * h; ++i)
            if (indexed[k][i] != indexed[k - 1][i])
                changed |= QRect(i % w, i / w, 1, 1);
        if (changed.isEmpty())
            changed = QRect(0, 0, 1, 1);
        frame.area = changed;
        frame.transparentIndex = Transparent;
        frame.pixels.fill(char(Transparent), changed.width() * changed.height());
        for (int row = 0; row < changed.height(); ++row)
            for (int col = 0; col < changed.width(); ++col) {
                const int i = (changed.top() + row) * w + changed.left() + col;
                if (indexed[k][i] != indexed[k - 1][i])
                    frame.pixels[row * changed.width() + col] = indexed[k][i];
            }
        movie.frames.append(frame);
    }
    return result;
}

bool writeSnowmanGif(const QString& path, int scale, QVector<QImage>* screens, QString* error)
{
    // The frames' places do not depend on the colour order, so any order will do here.
    QVector<QRect> areas;
    if (scale != 1)
        for (const GifFrame& frame : buildSnowmanGif(snowmanSteps(1), 0).movie.frames)
            areas.append(QRect(frame.area.topLeft() * scale, frame.area.size() * scale));
    const QVector<SnowmanStep> steps = snowmanSteps(scale);
    for (quint32 shuffle = 0; shuffle < 200; ++shuffle) {
        const SnowmanGif gif = buildSnowmanGif(steps, shuffle, areas);
        QByteArray bytes;
        if (!encodeGif(gif.movie, &bytes, error))
            return false;
        // Each frame brings one marker of its own; any further one is a stray.
        if (frameMarkers(bytes).size() == gif.movie.frames.size()) {
            *screens = gif.screens;
            return saveFile(path, bytes, error);
        }
    }
    *error = "no colour order keeps the frame marker out of the picture data";
    return false;
}

} // namespace kwolte::picturegen

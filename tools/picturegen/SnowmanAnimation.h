#pragma once

#include "GifEncoder.h"

#include <QImage>
#include <QVector>

namespace kwolte::picturegen {

// The animated snowman beside the grid. The game stacks the frames: frame k
// is shown over frames 0 .. k-1, and each frame's picture is shifted by the
// frame's own Image Left/Top once more, so that a frame written at (x, y)
// lands at (2x, 2y) on the first one.
constexpr int SnowmanWidth = 87;
constexpr int SnowmanHeight = 112;
constexpr int MaxOverlayOffset = 20;

struct SnowmanStep {
    QImage screen; // what the child must see once this frame is shown
    int delay;     // hundredths of a second
};
QVector<SnowmanStep> snowmanSteps();

struct SnowmanGif {
    GifMovie movie;
    QVector<QImage> screens; // the steps as they look in the file's colours
};
// Frame 0 is the whole first step; every later frame holds only the pixels
// that change, the rest transparent. paletteShuffle reorders the colour table,
// which changes the bytes of the file but not the pictures.
SnowmanGif buildSnowmanGif(const QVector<SnowmanStep>& steps, quint32 paletteShuffle);

// Writes the snowman so that the three bytes 00 21 F9 stand only in front of
// each frame's Graphic Control Extension, shuffling the palette until they do.
bool writeSnowmanGif(const QString& path, QVector<QImage>* screens, QString* error);

} // namespace kwolte::picturegen

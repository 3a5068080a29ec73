#pragma once

#include "GifEncoder.h"

#include <QImage>
#include <QVector>

namespace kwolte::picturegen {

// The animated snowman beside the grid, an ordinary GIF: every frame is left
// in place (disposal 1), so frame k is seen over frames 0 .. k-1, in a GIF
// viewer as in the game's stack of image controls.
constexpr int SnowmanWidth = 87;
constexpr int SnowmanHeight = 112;

struct SnowmanStep {
    QImage screen; // what the child must see once this frame is shown
    int delay;     // hundredths of a second
};
// scale 2 draws the same steps on twice as many pixels each way.
QVector<SnowmanStep> snowmanSteps(int scale = 1);

struct SnowmanGif {
    GifMovie movie;
    QVector<QImage> screens; // the steps as they look in the file's colours
};
// Frame 0 is the whole first step; every later frame holds only the pixels
// that change, the rest transparent. paletteShuffle reorders the colour table,
// which changes the bytes of the file but not the pictures. Given areas, frame
// k covers exactly areas[k] and the steps are shown only inside it.
SnowmanGif buildSnowmanGif(const QVector<SnowmanStep>& steps, quint32 paletteShuffle,
                           const QVector<QRect>& areas = {});

// Writes the snowman so that the three bytes 00 21 F9 stand only in front of
// each frame's Graphic Control Extension, shuffling the palette until they do.
// At scale 2 every frame keeps the place and size of the design-size frame,
// doubled, so both files animate alike.
bool writeSnowmanGif(const QString& path, int scale, QVector<QImage>* screens, QString* error);

} // namespace kwolte::picturegen

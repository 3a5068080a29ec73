#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

namespace kwolte::picturegen {

struct GifFrame {
    QRect area;                // place and size on the logical screen
    int delay = 0;             // hundredths of a second
    int transparentIndex = -1; // -1: every pixel is drawn
    int disposal = 1;          // 1: leave the frame in place
    QByteArray pixels;         // one palette index per pixel, row by row
};

struct GifMovie {
    QSize screen;
    QVector<QRgb> palette; // at most 256; the global colour table
    bool loop = false;     // adds the NETSCAPE2.0 block that repeats for ever
    bool controlBlocks = true; // a Graphic Control Extension before every frame
    QVector<GifFrame> frames;
};

// A GIF89a stream made by giflib's encoder. Returns false and says why on failure.
bool encodeGif(const GifMovie& movie, QByteArray* bytes, QString* error);
// Writes bytes to path in one go, so no half-written picture is ever left.
bool saveFile(const QString& path, const QByteArray& bytes, QString* error);

// A still picture: its own median-cut palette, dithered.
GifMovie stillGif(const QImage& picture);

// Every place where the bytes 00 21 F9 stand: the frame marker that the
// program's GIF splitter cuts at.
QVector<int> frameMarkers(const QByteArray& bytes);

} // namespace kwolte::picturegen

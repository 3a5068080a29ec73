#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRgb>

// Small GIF files assembled byte by byte, so a test decides where every byte
// lands (markers inside colour tables or image data, a colour table that ends
// in a non-zero byte). Image data is written as plain LZW codes with a Clear
// code often enough that the code width never grows.
namespace gifbytes {

struct Frame {
    QPoint at;                 // Image Left, Image Top
    int width = 4;
    int height = 4;
    int delay = 10;            // hundredths of a second
    int transparent = -1;      // colour index, or -1
    QList<QRgb> localColours;  // empty: none
    QList<uchar> pixels;       // row by row; empty: all index 0
    bool interlaced = false;
    int minCodeSize = 0;       // 0: from the colour table, at least 2
};

struct Gif {
    int width = 16;
    int height = 16;
    QList<QRgb> colours = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00};  // last byte 0x00
    bool loopExtension = true;  // an Application Extension, so the first frame follows a 0x00
    QList<Frame> frames;
};

QByteArray bytes(const Gif& gif);

// A file of frames at the given places with the given delays, every frame
// preceded by the frame marker.
QByteArray animation(const QList<int>& delays, const QList<QPoint>& offsets = {});

// The bits of an LZW stream as the image data's sub-blocks, with the code size
// byte in front and the Block Terminator behind.
QByteArray imageData(const QList<uchar>& pixels, int minCodeSize);

} // namespace gifbytes

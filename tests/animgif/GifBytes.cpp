/*
 * Turns a description of a GIF into the bytes of the file, block by block in the order the format
 * wants. animation() fills a Gif with solid frames and hands it to bytes(), which writes the
 * header and the file's colour table, then for each frame a control extension, an image
 * descriptor, its own table if it has one and the pixels through imageData(). Nothing checks the
 * values, so a test can describe a file that breaks the rules.
 */
#include "GifBytes.h"

namespace gifbytes {

namespace {

void putWord(QByteArray& out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

// Size bits of a colour table holding at least n entries, and the padded count.
int tableBits(int n)
{
    // Bits b stand for 2 << b entries: 2 colours give 0, 3 or 4 give 1, 5 to 8 give 2.
    int bits = 0;
    while ((2 << bits) < n)
        ++bits;
    return bits;
}

void putTable(QByteArray& out, const QList<QRgb>& colours)
{
    // The reader works out the table's length from the size bits alone, so the list is filled up
    // with black to that count; three colours are written as four.
    const int count = 2 << tableBits(int(colours.size()));
    for (int i = 0; i < count; ++i) {
        const QRgb c = i < colours.size() ? colours.at(i) : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
}

} // namespace

QByteArray imageData(const QList<uchar>& pixels, int m)
{
    const int clear = 1 << m;
    const int width = m + 1;
    QByteArray stream;
    quint32 acc = 0;
    int bits = 0;
    const auto put = [&](int code) {
        acc |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            stream.append(char(acc & 0xff));
            acc >>= 8;
            bits -= 8;
        }
    };
    put(clear);
    int sinceClear = 0;
    for (uchar p : pixels) {
        // A decoder adds an entry for each code after the first and widens its codes once the
        // table is full. With m = 2 codes are 3 bits and the first free entry is 6, so a Clear
        // after every 2 pixels comes before entry 7 is made. This needs m of at least 2.
        if (sinceClear == clear - 2) {
            put(clear);
            sinceClear = 0;
        }
        put(p);
        ++sinceClear;
    }
    put(clear + 1);
    if (bits > 0)
        stream.append(char(acc & 0xff));

    QByteArray out(1, char(m));
    // A sub-block's length is a single byte, so the stream is cut at 255; a length of 0 ends the
    // data.
    for (qsizetype i = 0; i < stream.size(); i += 255) {
        const QByteArray block = stream.mid(i, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append('\0');
    return out;
}

QByteArray bytes(const Gif& gif)
{
    QByteArray out("GIF89a");
    putWord(out, gif.width);
    putWord(out, gif.height);
    out.append(char(0x80 | 0x70 | tableBits(int(gif.colours.size()))));
    out.append('\0');  // background colour
    out.append('\0');  // aspect ratio
    putTable(out, gif.colours);
    if (gif.loopExtension)
        out.append(QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19));

    for (const Frame& f : gif.frames) {
        out.append("\x21\xF9\x04", 3);
        // 0x04 tells a viewer to leave the frame in place under the next one; the lowest bit
        // switches the transparent index on.
        out.append(char(0x04 | (f.transparent >= 0 ? 1 : 0)));
        putWord(out, f.delay);
        out.append(char(f.transparent >= 0 ? f.transparent : 0));
        out.append('\0');

        out.append('\x2C');
        putWord(out, f.at.x());
        putWord(out, f.at.y());
        putWord(out, f.width);
        putWord(out, f.height);
        char packed = f.interlaced ? 0x40 : 0;
        if (!f.localColours.isEmpty())
            packed |= char(0x80 | tableBits(int(f.localColours.size())));
        out.append(packed);
        if (!f.localColours.isEmpty())
            putTable(out, f.localColours);

        QList<uchar> rows = f.pixels;
        if (rows.isEmpty())
            rows = QList<uchar>(f.width * f.height, 0);
        // Interlaced rows are sent in four passes: a frame of 4 rows goes out as 0, 2, 1, 3.
        if (f.interlaced) {
            QList<uchar> sent;
            for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = start; y < f.height; y += step)
                    sent.append(rows.mid(y * f.width, f.width));
            rows = sent;
        }
        const int colours = int(f.localColours.isEmpty() ? gif.colours.size() : f.localColours.size());
        const int m = f.minCodeSize > 0 ? f.minCodeSize : qMax(2, tableBits(colours) + 1);
        out.append(imageData(rows, m));
    }
    out.append('\x3B');
    return out;
}

QByteArray animation(const QList<int>& delays, const QList<QPoint>& offsets)
{
    Gif gif;
    for (int i = 0; i < delays.size(); ++i) {
        Frame f;
        f.delay = delays.at(i);
        f.at = i < offsets.size() ? offsets.at(i) : QPoint();
        // Neighbouring frames get different colours from the default table of four.
        f.pixels = QList<uchar>(f.width * f.height, uchar(i % 4));
        gif.frames.append(f);
    }
    return bytes(gif);
}

} // namespace gifbytes

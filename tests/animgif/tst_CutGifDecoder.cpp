/*
 * Builds small GIFs in memory and checks the picture CutGifDecoder::decode makes of them, or that
 * it returns a null image. Frames are wrapped by screen(), turned into bytes by gifbytes, and then
 * handed over whole, split into frame files by GifFrameSplitter, or shortened by hand. The
 * expected pixels are written out by hand, so a change to offsetFrame() has to be matched in
 * drawsTheFrameAtItsPlace().
 */
#include "CutGifDecoder.h"
#include "GifBytes.h"
#include "GifFrameSplitter.h"

#include <QTest>

using kwolte::CutGifDecoder;
using kwolte::GifFrameSplitter;

namespace {

// A 3 x 2 frame at (3, 2) on an 8 x 6 screen with its own colours; index 1 is
// see-through.
gifbytes::Frame offsetFrame()
{
    gifbytes::Frame f;
    f.at = QPoint(3, 2);
    f.width = 3;
    f.height = 2;
    f.transparent = 1;
    f.localColours = {0x0000ff, 0xffff00, 0xff00ff, 0x00ffff};
    f.pixels = {0, 1, 2, 2, 0, 1};
    return f;
}

gifbytes::Gif screen(QList<gifbytes::Frame> frames)
{
    gifbytes::Gif gif;
    gif.width = 8;
    gif.height = 6;
    gif.frames = std::move(frames);
    return gif;
}

// Frame files exactly as the splitter writes them.
QByteArrayList frameFiles(const QByteArray& bytes)
{
    GifFrameSplitter s(bytes);
    QByteArrayList files;
    QByteArray piece;
    while (s.nextPiece(&piece))
        files << s.headerPart() + piece;
    if (const auto last = s.lastPiece())
        files << s.headerPart() + *last;
    return files;
}

} // namespace

class TestCutGifDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawsTheFrameAtItsPlace_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const gifbytes::Frame plain;
        // The offset frame comes first in one file and last in the other, so at(0) and at(1) below
        // both hold it and one expected picture serves all three rows.
        const QByteArray first = gifbytes::bytes(screen({offsetFrame(), plain}));
        const QByteArray last = gifbytes::bytes(screen({plain, offsetFrame()}));
        QTest::newRow("complete file") << gifbytes::bytes(screen({offsetFrame()}));
        QTest::newRow("frame file ending in 0x21") << frameFiles(first).at(0);
        QTest::newRow("last frame file without its terminator") << frameFiles(last).at(1);
    }

    void drawsTheFrameAtItsPlace()
    {
        QFETCH(QByteArray, bytes);
        const QImage image = CutGifDecoder::decode(bytes);
        QCOMPARE(image.size(), QSize(8, 6));
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        // The pixels 0, 1, 2 and 2, 0, 1 of offsetFrame(): index 0 is opaque 0x0000ff, index 2
        // opaque 0xff00ff, and the see-through index 1 must give plain 0, not its colour 0xffff00.
        const QRgb inside[2][3] = {{0xff0000ff, 0, 0xffff00ff}, {0xffff00ff, 0xff0000ff, 0}};
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool in = x >= 3 && x < 6 && y >= 2 && y < 4;
                const QRgb want = in ? inside[y - 2][x - 3] : 0;
                QVERIFY2(image.pixel(x, y) == want, qPrintable(QStringLiteral("pixel %1,%2 is %3")
                                                                   .arg(x).arg(y).arg(image.pixel(x, y), 8, 16)));
            }
        }
    }

    void placesInterlacedRows()
    {
        gifbytes::Frame f;
        f.width = 1;
        f.height = 11;
        f.interlaced = true;
        for (int y = 0; y < f.height; ++y)
            f.pixels << uchar(y % 4);
        gifbytes::Gif gif = screen({f});
        gif.width = 1;
        gif.height = 11;
        const QImage image = CutGifDecoder::decode(gifbytes::bytes(gif));
        QCOMPARE(image.size(), QSize(1, 11));
        // Interlaced rows are stored as 0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9. Drawn in stored order,
        // row 1 would show index 0 (from row 8) instead of 1.
        for (int y = 0; y < f.height; ++y)
            QCOMPARE(image.pixel(0, y), 0xff000000 | gif.colours.at(y % 4));
    }

    void refusesWhatCannotBeDecoded_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        // 1200 pixels take three data sub-blocks.
        gifbytes::Frame big;
        big.width = 40;
        big.height = 30;
        const QByteArray bigFile = gifbytes::bytes(screen({big}));
        // The search starts behind the 13 bytes of header and screen descriptor and the 12 of a
        // four-colour table, so that a colour byte of 0x2C is not taken for the image separator.
        const qsizetype data = bigFile.indexOf('\x2C', 13 + 12) + 10;  // the code size byte
        // Length bytes lie 256 apart, one byte plus 255 of data. The cuts below count on this:
        // data + 100 stops 98 bytes into the first sub-block, data + 1 + 2 * 256 right behind the
        // second.
        QVERIFY(bigFile.at(data + 1) == char(255) && bigFile.at(data + 257) == char(255));

        gifbytes::Gif noColours = screen({gifbytes::Frame()});
        QByteArray noTable = gifbytes::bytes(noColours);
        // The table's bytes must go together with its flag, or they would be read as the start of
        // the next block.
        noTable[10] = char(noTable[10] & 0x7f);  // no global table, and the frame has none
        noTable.remove(13, 12);

        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a GIF") << QByteArray("this is no picture at all, only words");
        QTest::newRow("header without an image") << gifbytes::bytes(screen({})).chopped(1);
        QTest::newRow("image data cut inside a sub-block") << bigFile.left(data + 100);
        QTest::newRow("image data cut after a whole sub-block") << bigFile.left(data + 1 + 2 * 256);
        QTest::newRow("no colour table") << noTable;
    }

    void refusesWhatCannotBeDecoded()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(CutGifDecoder::decode(bytes).isNull());
    }
};

QTEST_APPLESS_MAIN(TestCutGifDecoder)
#include "tst_CutGifDecoder.moc"

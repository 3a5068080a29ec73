/*
 * Checks how GIF bytes are split into a header part and frame pieces, and how the delay and offset
 * are read from the head of a piece. One helper drives the splitter from start to end and collects
 * what it hands out, for comparison with the bytes in the data table. The reading functions are
 * static and get their piece directly.
 */
#include "GifFrameSplitter.h"

#include <QTest>

using kwolte::GifFrameSplitter;

namespace {

// The length is given because the marker starts with a zero byte, where a plain C string would
// end. A cut falls after the second byte: 00 21 closes one piece and F9 opens the next.
const QByteArray M("\x00\x21\xF9", 3);
const QByteArray F9("\xF9");

// The header part and every piece in the order the splitter hands them out.
QByteArrayList cut(const QByteArray& bytes, QByteArray* header)
{
    GifFrameSplitter s(bytes);
    *header = s.headerPart();
    QByteArrayList pieces;
    QByteArray piece;
    while (s.nextPiece(&piece))
        pieces << piece;
    if (const auto last = s.lastPiece())
        pieces << *last;
    return pieces;
}

} // namespace

class TestGifFrameSplitter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cutsAtEveryMarker_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArrayList>("pieces");

        QTest::newRow("two markers, last piece drops the final two bytes")
            << "HD" + M + "1234" + M + "5678ZZ" << "HD" + M.left(2)
            << QByteArrayList{F9 + "1234" + M.left(2), F9 + "5678"};
        QTest::newRow("one marker") << "HD" + M + "1234ZZ" << "HD" + M.left(2)
                                    << QByteArrayList{F9 + "1234"};
        QTest::newRow("no marker: first byte, then the rest but two")
            << QByteArray("GIF89a..ZZ") << QByteArray("G") << QByteArrayList{"IF89a.."};
        QTest::newRow("marker right after a marker") << "H" + M + M + "12ZZ" << "H" + M.left(2)
                                                     << QByteArrayList{F9 + M.left(2), F9 + "12"};
        // After the header only F9 and Z are left; dropping the final two bytes leaves nothing, so
        // no piece comes out.
        QTest::newRow("too little left for a last piece") << "HD" + M + "Z" << "HD" + M.left(2)
                                                          << QByteArrayList{};
        QTest::newRow("empty file") << QByteArray() << QByteArray() << QByteArrayList{};
    }

    void cutsAtEveryMarker()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, header);
        QFETCH(QByteArrayList, pieces);
        QByteArray gotHeader;
        QCOMPARE(cut(bytes, &gotHeader), pieces);
        QCOMPARE(gotHeader, header);
    }

    void readsTheFrameHead_data()
    {
        QTest::addColumn<QByteArray>("piece");
        QTest::addColumn<int>("delay");      // -1: cannot be read
        QTest::addColumn<QPoint>("offset");  // (-1, -1): cannot be read

        // Fields are little-endian: bytes 3 and 4 hold 34 12, a delay of 0x1234 hundredths of a
        // second or 46600 ms, and bytes 8 and 9 hold 02 01, x = 258.
        const QByteArray head = QByteArray::fromHex("f90404" "3412" "0000" "2c" "0201" "0300" "1000" "1000");
        QTest::newRow("whole head") << head << 0x1234 * 10 << QPoint(0x102, 3);
        // Byte 10 is the last one kept, the low half of y, so the offset is refused as a whole.
        QTest::newRow("too short for the offsets") << head.left(11) << 0x1234 * 10 << QPoint(-1, -1);
        QTest::newRow("too short for the delay") << head.left(4) << -1 << QPoint(-1, -1);
    }

    void readsTheFrameHead()
    {
        QFETCH(QByteArray, piece);
        QFETCH(int, delay);
        QFETCH(QPoint, offset);
        QCOMPARE(GifFrameSplitter::delayMs(piece).value_or(-1), delay);
        QCOMPARE(GifFrameSplitter::offset(piece).value_or(QPoint(-1, -1)), offset);
    }
};

QTEST_APPLESS_MAIN(TestGifFrameSplitter)
#include "tst_GifFrameSplitter.moc"

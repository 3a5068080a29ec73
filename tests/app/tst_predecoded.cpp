// The intro's logo is decoded when the program is built: the built-in pixels
// are what a pixmap of the PNG holds, the intro shows them, and a damaged file of pixels gives
// no picture (never a crash, never a wait).
#include "ImageBox.h"
#include "IntroWindow.h"
#include "Pictures.h"

#include <QBuffer>
#include <QResource>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <sys/stat.h>

using namespace kwolte;

namespace {

// The bytes writeDecodedPicture() would put in a file, caught in memory. An empty array means the
// writer refused the image, so a caller that goes on to damage the bytes checks for that first.
QByteArray decoded(const QImage& image)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!writeDecodedPicture(image, out))
        return QByteArray();
    return out.data();
}

// The colour changes with both x and y, so swapped or shifted rows show up in a comparison. Alpha
// runs from 40 at x = 0 to 160 at x = 6; RGB32 has no alpha to keep and gets 255.
QImage sample(QImage::Format format)
{
    QImage image(7, 5, format);  // an odd width: no row is padded
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 30, y * 50, 200, format == QImage::Format_RGB32 ? 255 : 40 + x * 20));
    return image;
}

// Overwrites the four bytes from `at` on, which must all lie inside the array. data() detaches a
// shared QByteArray first, so changing a copy of the good bytes leaves the good bytes as they
// were.
void setNumber(QByteArray& bytes, int at, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
}

} // namespace

class TestPredecoded : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void builtInPixelsAreThePngs_data();
    void builtInPixelsAreThePngs();
    void theIntroShowsTheLogosPixels();
    void builtInPixelsAreReadWhereTheyLie();
    void pixelsReadBackAsTheImage_data();
    void pixelsReadBackAsTheImage();
    void onlyFourByteFormatsAreWritten();
    void damagedPixelsGiveNoPicture_data();
    void damagedPixelsGiveNoPicture();
    void aFifoIsNotWaitedOn();
};

void TestPredecoded::builtInPixelsAreThePngs_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("logo") << QStringLiteral("logo");
    QTest::newRow("logo@2x") << QStringLiteral("logo@2x");
}

void TestPredecoded::builtInPixelsAreThePngs()
{
    QFETCH(QString, name);
    const QImage png = QImageReader(QStringLiteral(KWOLTE_SOURCE_DIR "/assets/") + name + QStringLiteral(".png")).read();
    QVERIFY(!png.isNull());
    const QImage built = readSharpestPicture(QStringLiteral(":/assets/") + name + QStringLiteral(".pixels"));
    // What a pixmap of the PNG holds, already in the pixmap's own format.
    const QImage shown = QPixmap::fromImage(png).toImage();
    // Format and size are compared first only to get a clearer failure; the image comparison alone
    // would not tell which of them differs.
    QCOMPARE(built.format(), shown.format());
    QCOMPARE(built.size(), shown.size());
    QVERIFY(built == shown);
}

// What the box holds is what it held when the intro decoded the PNG itself.
void TestPredecoded::theIntroShowsTheLogosPixels()
{
    IntroWindow intro;
    const auto* box = intro.controls().get<ImageBox>(QStringLiteral("imgZelmot"));
    QVERIFY(box);
    const QImage png = readSharpestPicture(QStringLiteral(":/assets/logo.png"));
    QVERIFY(!png.isNull());
    // Checked by itself, because comparing two QImages does not look at their device pixel ratio.
    QCOMPARE(box->picture().devicePixelRatio(), png.devicePixelRatio());
    QVERIFY(box->picture().toImage() == QPixmap::fromImage(png).toImage());
}

// Nothing is copied to show the built-in logo: the picture's rows are the
// stored bytes, and drawing on the picture copies them first.
void TestPredecoded::builtInPixelsAreReadWhereTheyLie()
{
    const QString name = QStringLiteral(":/assets/logo.pixels");
    const QResource stored(name);
    QVERIFY(stored.isValid());
    const auto* first = stored.data();
    const auto* end = first + stored.size();
    const QImage picture = readSharpestPicture(name);
    QVERIFY(!picture.isNull());
    // constBits() matters here: bits() would detach the image and give the address of a fresh
    // copy. The rows start after the stored header, hence "greater than first".
    QVERIFY(picture.constBits() > first && picture.constBits() < end);

    // A deep copy taken before the drawing. The later comparison uses fromRawData(), which looks
    // at the stored bytes themselves, so a change made in place would be seen.
    const QByteArray before(reinterpret_cast<const char*>(first), int(stored.size()));
    QImage drawnOn = picture;
    drawnOn.fill(Qt::red);
    QVERIFY(drawnOn.constBits() < first || drawnOn.constBits() >= end);
    QVERIFY(QByteArray::fromRawData(reinterpret_cast<const char*>(first), int(stored.size())) == before);
    QVERIFY(readSharpestPicture(name) == picture);
    QVERIFY(readSharpestPicture(name) != drawnOn);
}

void TestPredecoded::pixelsReadBackAsTheImage_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("RGB32") << int(QImage::Format_RGB32);
    QTest::newRow("ARGB32") << int(QImage::Format_ARGB32);
    QTest::newRow("ARGB32 premultiplied") << int(QImage::Format_ARGB32_Premultiplied);
}

void TestPredecoded::pixelsReadBackAsTheImage()
{
    QFETCH(int, format);
    const QImage image = sample(QImage::Format(format));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("p.pixels")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(writeDecodedPicture(image, file));
    // Closing flushes what QFile still buffers; the reader opens the file anew by its name.
    file.close();
    const QImage read = readSharpestPicture(file.fileName());
    QCOMPARE(read.format(), image.format());
    QVERIFY(read == image);
}

// An image of three bytes a pixel and a null image are both refused before a single byte goes out,
// so the device stays empty.
void TestPredecoded::onlyFourByteFormatsAreWritten()
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(!writeDecodedPicture(QImage(4, 4, QImage::Format_RGB888), out));
    QVERIFY(!writeDecodedPicture(QImage(), out));
    QCOMPARE(out.size(), 0);
}

// Each row spoils one thing in a good file of 7 x 5 pixels. The offsets used here are the
// header's: the tag in bytes 0 to 7, then the width at 8, the height at 12 and the format at 16,
// each a little-endian 32-bit number.
void TestPredecoded::damagedPixelsGiveNoPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = decoded(sample(QImage::Format_ARGB32));
    QVERIFY(!good.isEmpty());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("the tag alone") << good.left(8);
    QTest::newRow("cut in the rows") << good.left(good.size() - 1);
    QTest::newRow("a byte too many") << good + QByteArray(1, '\0');
    QByteArray tag = good;
    tag[0] = 'X';
    QTest::newRow("another tag") << tag;
    QByteArray zero = good;
    setNumber(zero, 8, 0);
    QTest::newRow("no width") << zero;
    QByteArray huge = good;
    // A row is 7 * 4 = 28 bytes, and 28 * 0x40000000 is 7 * 2^32: in 32 bits that product wraps to
    // 0, so a size check has to count wider.
    setNumber(huge, 12, 0x40000000u);
    QTest::newRow("a height of a billion") << huge;
    QByteArray wide = good;
    // Read as a signed int this width is -1.
    setNumber(wide, 8, 0xFFFFFFFFu);
    QTest::newRow("the largest width") << wide;
    QByteArray format = good;
    setNumber(format, 16, quint32(QImage::Format_RGB888));
    QTest::newRow("three bytes a pixel") << format;
    QByteArray unknown = good;
    setNumber(unknown, 16, 999);
    QTest::newRow("no such format") << unknown;
}

// Each failure has the same outcome, a null image. Besides the damaged bytes, this holds for a
// file that does not exist and for a name that is nothing but the suffix.
void TestPredecoded::damagedPixelsGiveNoPicture()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("p.pixels")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(readSharpestPicture(file.fileName()).isNull());
    QVERIFY(readSharpestPicture(dir.filePath(QStringLiteral("missing.pixels"))).isNull());
    QVERIFY(readSharpestPicture(dir.path() + QStringLiteral("/.pixels")).isNull());
}

// Opening a FIFO for reading normally blocks until a writer comes, and none comes here. The reader
// has to return a null image by itself; the clock also catches one that gives up only after a long
// wait.
void TestPredecoded::aFifoIsNotWaitedOn()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("p.pixels"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(readSharpestPicture(fifo).isNull());
    QVERIFY2(clock.elapsed() < 5000, "a FIFO with no writer was waited on");
}

QTEST_MAIN(TestPredecoded)
#include "tst_predecoded.moc"

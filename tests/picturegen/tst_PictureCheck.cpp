/*
 * Draws the whole picture set once into a temporary folder, then makes sure the check accepts it
 * untouched and names the right problem for each kind of damage. The drawn folder and its snowman
 * screens are shared by the tests, so every spoiled row works on its own copy of the folder. A row
 * is a function that damages that copy and returns the beginning of the message it expects, which
 * keeps the damage and its expected report together. The rows aim at the @2x pictures, drawn at
 * twice the design size, or at the list that names them.
 */
#include "Emblems.h"
#include "GifEncoder.h"
#include "PictureSet.h"
#include "WinterScenes.h"

#include <QDirIterator>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace kwolte::picturegen;

// Spoils one file of a freshly drawn set; returns the problem the check must report.
using Spoil = std::function<QString(const QDir& root)>;
// Lets QTest carry the function through a data table, from addColumn and newRow to QFETCH.
Q_DECLARE_METATYPE(Spoil)

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The rest of the path keeps its leading slash: from "/tmp/a", the file
        // "/tmp/a/assets/logo.png" lands at to + "/assets/logo.png". The folder has to be made
        // first, since QFile::copy makes none.
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QVERIFY(QFile::copy(source, target));
    }
}

// GIF numbers are stored low byte first: AE 00 is 174. The casts matter where char is signed, as
// AE would otherwise count as -82.
int word(const QByteArray& bytes, int at)
{
    return quint8(bytes[at]) + 256 * quint8(bytes[at + 1]);
}

// Takes 0 to 65535; 300 becomes 2C 01.
void setWord(QByteArray& bytes, int at, int value)
{
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char(value >> 8);
}

} // namespace

class PictureCheckTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void freshSetPasses();
    void spoiledLargerPictureIsReported_data();
    void spoiledLargerPictureIsReported();

private:
    QTemporaryDir m_drawn;
    SnowmanScreens m_screens;
};

void PictureCheckTest::initTestCase()
{
    // When a check in initTestCase fails, QTest runs none of the tests that need the drawn set.
    QVERIFY(m_drawn.isValid());
    QString error;
    QVERIFY2(writePictures(m_drawn.path(), &m_screens, &error), qPrintable(error));
}

void PictureCheckTest::freshSetPasses()
{
    // The fresh set must give no problems at all; otherwise a spoiled row could match one that was
    // there before the damage.
    QCOMPARE(checkPictures(m_drawn.path(), m_screens), QStringList());
    QCOMPARE(m_screens.keys(), QList<int>({1, 2}));
    QCOMPARE(m_screens[2].size(), m_screens[1].size());
    QCOMPARE(m_screens[2].first().size(), m_screens[1].first().size() * 2);
    const QString qrc = QString::fromUtf8(readAll(m_drawn.filePath("assets/assets.qrc")));
    QVERIFY(qrc.contains("<file>logo.png</file>\n    <file>logo@2x.png</file>"));
}

void PictureCheckTest::spoiledLargerPictureIsReported_data()
{
    QTest::addColumn<Spoil>("spoil");

    QTest::newRow("logo drawn at the design size in a corner") << Spoil([](const QDir& root) {
        // The canvas has the right size for the larger logo, so only comparing the shrunk picture
        // with the small one can find this. The message stops at "by", leaving the measured
        // difference open.
        QImage canvas(LogoWidth * 2, LogoHeight * 2, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        // The unnamed painter ends with this statement, so it has let go of the canvas before the
        // save.
        QPainter(&canvas).drawImage(0, 0, QImage(root.filePath("assets/logo.png")));
        canvas.save(root.filePath("assets/logo@2x.png"));
        return QString("assets/logo@2x.png: shrunk to 360x204 it differs from assets/logo.png by");
    });
    QTest::newRow("another scene under the larger name") << Spoil([](const QDir& root) {
        // QFile::copy never overwrites, so the old file has to go first.
        QFile::remove(root.filePath("data/Beeld/winter1@2x.jpg"));
        QFile::copy(root.filePath("data/Beeld/winter2@2x.jpg"), root.filePath("data/Beeld/winter1@2x.jpg"));
        return QString("data/Beeld/winter1@2x.jpg: shrunk to 800x560 it differs from data/Beeld/winter1.jpg by");
    });
    QTest::newRow("design-size motif under the larger name") << Spoil([](const QDir& root) {
        QFile::remove(root.filePath("data/Beeld/sneeuw1@2x.jpg"));
        QFile::copy(root.filePath("data/Beeld/sneeuw1.jpg"), root.filePath("data/Beeld/sneeuw1@2x.jpg"));
        return QString("data/Beeld/sneeuw1@2x.jpg: 521x345, wanted 1042x690");
    });
    QTest::newRow("larger scene beyond four times the bytes") << Spoil([](const QDir& root) {
        // Noise at the highest quality: far more bytes than any drawing.
        const QString path = root.filePath("data/Beeld/winter3@2x.jpg");
        QImage noise(SceneWidth * 2, SceneHeight * 2, QImage::Format_RGB32);
        // A fixed seed gives the same noise on every run.
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate() | 0xff000000u);
        noise.save(path, "JPEG", 100);
        // The size is read back after saving, because the message quotes it. Twice the width and
        // height means four times the pixels, hence four times the bytes allowed.
        return QString("data/Beeld/winter3@2x.jpg: %1 bytes, more than %2")
            .arg(QFileInfo(path).size())
            .arg(4 * MaxJpegBytes);
    });
    QTest::newRow("larger mark missing") << Spoil([](const QDir& root) {
        QFile::remove(root.filePath("assets/goed@2x.png"));
        return QString("assets/goed@2x.png: missing");
    });
    QTest::newRow("resource list without the larger files") << Spoil([](const QDir& root) {
        const QString path = root.filePath("assets/assets.qrc");
        QStringList lines = QString::fromUtf8(readAll(path)).split('\n');
        lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains("@2x"); }),
                    lines.end());
        writeAll(path, lines.join('\n').toUtf8());
        return QString("assets.qrc: does not list assets/hand@2x.png");
    });
    // Row 6 lies above the fingertip only at twice the size.
    QTest::newRow("larger hand drawn above its fingertip") << Spoil([](const QDir& root) {
        const QString path = root.filePath("assets/hand@2x.png");
        QImage hand(path);
        hand.setPixel(20, 6, qRgba(0, 0, 0, 255));
        hand.save(path);
        return QString("hand@2x.png: pixel (20,6) above the fingertip is drawn");
    });
    QTest::newRow("design-size snowman under the larger name") << Spoil([](const QDir& root) {
        QFile::remove(root.filePath("data/Beeld/sneeuwman@2x.gif"));
        QFile::copy(root.filePath("data/Beeld/sneeuwman.gif"), root.filePath("data/Beeld/sneeuwman@2x.gif"));
        return QString("sneeuwman@2x.gif: the logical screen is not 174x224");
    });
    // A Graphic Control Extension: 00 21 F9 04, flags, delay (2 bytes), ...
    QTest::newRow("larger snowman frame with its own delay") << Spoil([](const QDir& root) {
        const QString path = root.filePath("data/Beeld/sneeuwman@2x.gif");
        QByteArray bytes = readAll(path);
        // Counted from the marker's first 00, the delay starts at byte 5, after 21, F9, 04 and the
        // flags. Two bytes replace two, so the rest of the file stays in place.
        setWord(bytes, frameMarkers(bytes).at(2) + 5, 33);
        writeAll(path, bytes);
        return QString("sneeuwman@2x.gif frame 2: delay 33, disposal 1, see-through yes; sneeuwman.gif has 20, 1, yes");
    });
    // ... transparent index, 00, then the Image Descriptor: 2C, left, top, width, height.
    QTest::newRow("larger snowman frame moved aside") << Spoil([](const QDir& root) {
        const QString path = root.filePath("data/Beeld/sneeuwman@2x.gif");
        QByteArray bytes = readAll(path);
        const int left = frameMarkers(bytes).at(1) + 10;
        // The frame must start at least 2 pixels from the left, as the field holds no negative
        // number.
        const int moved = word(bytes, left) - 2;
        setWord(bytes, left, moved);
        writeAll(path, bytes);
        return QString("sneeuwman@2x.gif frame 1: placed at (%1,").arg(moved);
    });
}

void PictureCheckTest::spoiledLargerPictureIsReported()
{
    QFETCH(Spoil, spoil);
    QTemporaryDir copy;
    QVERIFY(copy.isValid());
    copyTree(m_drawn.path(), copy.path());
    // The damage may cause further problems; one that starts with the expected text is enough.
    const QString expected = spoil(QDir(copy.path()));
    const QStringList problems = checkPictures(copy.path(), m_screens);
    const bool found = std::any_of(problems.begin(), problems.end(),
                                   [&](const QString& problem) { return problem.startsWith(expected); });
    QVERIFY2(found, qPrintable("wanted \"" + expected + "\", got:\n" + problems.join('\n')));
}

QTEST_MAIN(PictureCheckTest)
#include "tst_PictureCheck.moc"

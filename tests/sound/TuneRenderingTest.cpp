// The tunes' renderings: which Ogg file belongs to which MIDI file, and what
// counts as whole. The shipped renderings are checked against the shipped tunes.

#include "AppInfo.h"
#include "Muziek.h"
#include "TuneRendering.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kwolte;

namespace {

const AppPaths Shipped{QStringLiteral(KWOLTE_SOURCE_DIR "/data"), QStringLiteral(KWOLTE_SOURCE_DIR "/data")};

// A file that cannot be opened gives the same empty array as an empty file, so an empty result has
// to be checked for where the file must exist.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray shipped(const char* name)
{
    return readAll(Shipped.dataFile(QStringLiteral("Geluid"), QString::fromLatin1(name)));
}

bool isRenderingOf(const QByteArray& ogg, const QByteArray& midi)
{
    QBuffer buffer;
    // The bytes go in before open(), because QBuffer ignores setData() while it is open.
    buffer.setData(ogg);
    buffer.open(QIODevice::ReadOnly);
    return tunerendering::isRenderingOf(buffer, midi);
}

// Where the n-th Ogg page starts.
qsizetype page(const QByteArray& ogg, int n)
{
    // Pages count from 0, so page(ogg, 0) is 0 without a search and page(ogg, 1) is the next OggS
    // after the first byte. Once a search fails, at stays -1 and the loop stops.
    qsizetype at = 0;
    for (int k = 0; k < n && at >= 0; ++k)
        at = ogg.indexOf("OggS", at + 1);
    return at;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TuneRenderingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shippedRenderingsBelongToTheirTunes_data();
    void shippedRenderingsBelongToTheirTunes();
    void damagedOrForeignRenderingIsRefused_data();
    void damagedOrForeignRenderingIsRefused();
    void onlyARegularFileIsOpened_data();
    void onlyARegularFileIsOpened();
    void renderingLiesBesideItsTune_data();
    void renderingLiesBesideItsTune();
};

void TuneRenderingTest::shippedRenderingsBelongToTheirTunes_data()
{
    QTest::addColumn<int>("number");
    for (int k = muziek::FirstTune; k <= muziek::LastTune; ++k)
        QTest::addRow("%s", qPrintable(muziek::tuneFile(k))) << k;
}

// Every shipped tune has its rendering beside it, whole, made from the MIDI
// file as it is now, with the place where a repeat starts again.
void TuneRenderingTest::shippedRenderingsBelongToTheirTunes()
{
    QFETCH(int, number);
    const QString midiPath = muziek::tunePath(Shipped, number);
    const QByteArray midi = readAll(midiPath);
    QVERIFY(!midi.isEmpty());
    QFile ogg(tunerendering::pathFor(midiPath));
    QVERIFY2(ogg.open(QIODevice::ReadOnly), qPrintable(ogg.fileName()));
    const auto comments = tunerendering::comments(ogg);
    QVERIFY(comments);
    QCOMPARE(tunerendering::field(*comments, tunerendering::HashField), tunerendering::midiHash(midi));
    // Text that is no number reads as 0 and fails the lower bound. The bounds are 1323000 and
    // 13230000, which is 30 s and 300 s at 44100 a second.
    const qint64 passEnd = tunerendering::field(*comments, tunerendering::LoopEndField).toLongLong();
    QVERIFY(passEnd > 30 * 44100 && passEnd < 300 * 44100);

    const int fd = tunerendering::openRenderingOf(midiPath, midi);
    QVERIFY(fd >= 0);
    char head[4] = {};
    // openRenderingOf() has to read the file to check it, so this shows that the descriptor is
    // handed over wound back to the start.
    QCOMPARE(::read(fd, head, 4), ssize_t(4));  // at the start of the file
    ::close(fd);
    QCOMPARE(QByteArray(head, 4), QByteArray("OggS"));
}

void TuneRenderingTest::damagedOrForeignRenderingIsRefused_data()
{
    QTest::addColumn<QByteArray>("ogg");
    QTest::addColumn<QByteArray>("midi");
    const QByteArray cooleys = shipped("cooleys.mid");
    const QByteArray ogg = shipped("cooleys.ogg");
    // The untouched pair must pass, or the refusals below would prove nothing about the damage
    // done.
    QVERIFY(isRenderingOf(ogg, cooleys));

    // Takes the bytes by value, so ogg and cooleys stay whole for the other rows. Flipping one bit
    // with ^ changes the byte whatever its value was.
    auto flipped = [](QByteArray bytes, qsizetype at) {
        bytes[at] = char(bytes[at] ^ 0x10);
        return bytes;
    };
    QTest::newRow("made from another tune") << shipped("ballet.ogg") << cooleys;
    QTest::newRow("the MIDI file changed by one byte") << ogg << flipped(cooleys, cooleys.size() / 2);
    QTest::newRow("empty") << QByteArray() << cooleys;
    QTest::newRow("the MIDI file itself") << cooleys << cooleys;
    QTest::newRow("cut short in the headers") << ogg.left(page(ogg, 2) + 40) << cooleys;
    QTest::newRow("cut short in the music") << ogg.left(ogg.size() / 2) << cooleys;
    // Cut exactly at a page boundary: each page left is whole, so only the lack of the final one
    // can give it away.
    QTest::newRow("its last page missing") << ogg.left(ogg.lastIndexOf("OggS")) << cooleys;
    QTest::newRow("one byte changed in the comments") << flipped(ogg, page(ogg, 1) + 60) << cooleys;
    QTest::newRow("one byte changed in the music") << flipped(ogg, ogg.size() / 2) << cooleys;
    // Pages 0 to 4 are followed by page 6. Each is undamaged by itself, so the gap shows only in
    // how the pages follow each other.
    QTest::newRow("a page left out") << ogg.left(page(ogg, 5)) + ogg.mid(page(ogg, 6)) << cooleys;
    // The order becomes 0 to 4, 6, 5, 7 and on, with the total size and the content of each page
    // unchanged.
    QTest::newRow("two pages swapped")
        << ogg.left(page(ogg, 5)) + ogg.mid(page(ogg, 6), page(ogg, 7) - page(ogg, 6))
               + ogg.mid(page(ogg, 5), page(ogg, 6) - page(ogg, 5)) + ogg.mid(page(ogg, 7))
        << cooleys;
    QTest::newRow("another stream after the end") << ogg + shipped("ballet.ogg") << cooleys;
    QTest::newRow("bytes after the end") << ogg + "trailing" << cooleys;
}

// Each row is tried twice: in memory, then as files on disk, where openRenderingOf() has to answer
// -1 and not a descriptor.
void TuneRenderingTest::damagedOrForeignRenderingIsRefused()
{
    QFETCH(QByteArray, ogg);
    QFETCH(QByteArray, midi);
    QVERIFY(!isRenderingOf(ogg, midi));

    QTemporaryDir dir;
    const QString midiPath = dir.filePath("cooleys.mid");
    QVERIFY(writeFile(midiPath, midi));
    QVERIFY(writeFile(dir.filePath("cooleys.ogg"), ogg));
    QCOMPARE(tunerendering::openRenderingOf(midiPath, midi), -1);
}

void TuneRenderingTest::onlyARegularFileIsOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("a folder") << "folder";
    // Opening a FIFO for reading normally blocks until a writer comes, and none comes here, so a
    // plain open would hang the test.
    QTest::newRow("a FIFO, never waited on") << "fifo";
    QTest::newRow("a link to a whole rendering") << "link";
}

void TuneRenderingTest::onlyARegularFileIsOpened()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QByteArray midi = shipped("cooleys.mid");
    const QString midiPath = dir.filePath("cooleys.mid");
    QVERIFY(writeFile(midiPath, midi));
    const QByteArray oggName = QFile::encodeName(dir.filePath("cooleys.ogg"));
    // The missing row matches none of these, which leaves the MIDI file alone in the folder.
    if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("cooleys.ogg"));
    if (kind == "fifo")
        QCOMPARE(::mkfifo(oggName.constData(), 0600), 0);
    if (kind == "link")
        QVERIFY(QFile::link(Shipped.dataFile("Geluid", "cooleys.ogg"), dir.filePath("cooleys.ogg")));

    const int fd = tunerendering::openRenderingOf(midiPath, midi);
    if (fd >= 0)
        ::close(fd);
    // A link is followed like any data file: what it leads to is checked.
    QCOMPARE(fd >= 0, kind == "link");
}

void TuneRenderingTest::renderingLiesBesideItsTune_data()
{
    QTest::addColumn<QString>("midi");
    QTest::addColumn<QString>("ogg");
    QTest::newRow("shipped") << "/usr/share/kwolte/Geluid/cooleys.mid" << "/usr/share/kwolte/Geluid/cooleys.ogg";
    // The suffix has to be recognised in capitals too, and the new one is in small letters.
    QTest::newRow("capitals") << "Geluid/LIED.MID" << "Geluid/LIED.ogg";
    // Only the last suffix is replaced, and in the next row the dot in the folder name must not be
    // taken for one.
    QTest::newRow("dots in the name") << "/a.b/mijn.lied.mid" << "/a.b/mijn.lied.ogg";
    QTest::newRow("no suffix") << "/a.b/lied" << "/a.b/lied.ogg";
}

void TuneRenderingTest::renderingLiesBesideItsTune()
{
    QFETCH(QString, midi);
    QFETCH(QString, ogg);
    QCOMPARE(tunerendering::pathFor(midi), ogg);
}

QTEST_GUILESS_MAIN(TuneRenderingTest)
#include "TuneRenderingTest.moc"

/*
 * Tests AnimGif by loading GIF files from a temporary folder and looking at the members, the
 * timer, the message boxes and the drawn window. Most files are assembled by gifbytes, so that a
 * marker (the bytes 00 21 F9) falls exactly where a test wants it; others are the shipped snowman,
 * whole or damaged. init() gives every test a new current folder, window and AnimGif, whose pump
 * callback records what is going on in the middle of a load. For the drawn picture giflib serves
 * as the independent reference: viewerScreens() composes the frames and differences() compares
 * them with the window.
 */
#include "AnimGif.h"
#include "GifBytes.h"
#include "ImageBox.h"
#include "RecordingDialogs.h"

#include <QBuffer>
#include <QMovie>
#include <QRandomGenerator>
#include <QTest>

#include <gif_lib.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

using kwolte::AnimGif;
using kwolte::BoxButtons;
using kwolte::BoxIcon;
using kwolte::ImageBox;

using Offsets = QList<QPoint>;
using Delays = QList<int>;

namespace {

// What already stands under the name tmp.gif in the current folder when a load begins.
enum class Planted { Folder, Fifo, LinkToFile, DanglingLink, ParentsFile, ParentsFileInProgramsFolder };

// Ends the whole run when the file cannot be read, since the tests that use it would have nothing
// to work on.
QByteArray shippedSnowman()
{
    QFile file(QStringLiteral(KWOLTE_SOURCE_DIR "/data/Beeld/sneeuwman.gif"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the shipped snowman cannot be read");
    return file.readAll();
}

// The reading position giflib's callback keeps between calls. The bytes are borrowed and must
// outlive the GifFileType.
struct MemoryGif {
    const QByteArray* bytes;
    int pos;
};

// Hands over at most what is left and returns that count; at the end it returns 0, which giflib
// takes as a failed read instead of running past the array.
int readMemory(GifFileType* gif, GifByteType* out, int wanted)
{
    auto* m = static_cast<MemoryGif*>(gif->UserData);
    const int n = qMax(0, qMin(wanted, int(m->bytes->size()) - m->pos));
    std::memcpy(out, m->bytes->constData() + m->pos, size_t(n));
    m->pos += n;
    return n;
}

// What a GIF viewer shows after each frame: giflib reads the whole file and
// every frame is laid over the ones before it, except where it is see-through.
QList<QImage> viewerScreens(const QByteArray& bytes)
{
    MemoryGif memory{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&memory, readMemory, &error);
    if (!gif)
        return {};
    QList<QImage> screens;
    // A file giflib cannot read to its end gives an empty list, which callers notice by the number
    // of screens.
    if (DGifSlurp(gif) == GIF_OK) {
        QImage screen(gif->SWidth, gif->SHeight, QImage::Format_ARGB32);
        screen.fill(Qt::transparent);
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            const GifImageDesc& d = image.ImageDesc;
            GraphicsControlBlock gcb;
            // A frame without a control extension has no see-through colour, so every index in its
            // table is drawn.
            const int transparent =
                DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK ? gcb.TransparentColor : NO_TRANSPARENT_COLOR;
            // A frame's own table takes the place of the file's.
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    const int index = image.RasterBits[y * d.Width + x];
                    // Pixels are skipped when see-through, when the index lies outside the table,
                    // or when the frame reaches past the screen; what earlier frames drew there
                    // stays.
                    if (index != transparent && index < map->ColorCount
                        && screen.rect().contains(d.Left + x, d.Top + y)) {
                        const GifColorType& c = map->Colors[index];
                        screen.setPixel(d.Left + x, d.Top + y, qRgb(c.Red, c.Green, c.Blue));
                    }
                }
            // The list keeps this state, as QImage copies itself when the next frame writes to it.
            screens << screen;
        }
    }
    DGifCloseFile(gif, &error);
    return screens;
}

// A picture with offset overlays on a striped ground: a square at +40+50 with a
// see-through middle, a bar at +10+80 reaching near the bottom, and a speck
// near the top right one. With localTables the square and the bar bring their
// own colours. Every size and place is multiplied by scale.
QByteArray overlayFixture(int scale, bool localTables)
{
    gifbytes::Gif gif;
    gif.width = 87 * scale;
    gif.height = 112 * scale;
    gif.colours = {0x1e88e5, 0xfdd835, 0x43a047, 0xffffff, 0xe53935, 0x8e24aa, 0x000000, 0xff9800};
    // Adds one frame. Places and sizes are given at scale 1, and dividing x and y by scale asks
    // for the same index scale times over, so at scale 2 each design pixel becomes a block of 2 by
    // 2.
    const auto frame = [&](QPoint at, int w, int h, int delay, int transparent, const QList<QRgb>& local,
                           const std::function<uchar(int, int)>& index) {
        gifbytes::Frame f;
        f.at = at * scale;
        f.width = w * scale;
        f.height = h * scale;
        f.delay = delay;
        f.transparent = transparent;
        f.localColours = local;
        f.pixels.clear();
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                f.pixels << index(x / scale, y / scale);
        gif.frames << f;
    };
    // The ground: patches of 6 by 6 whose colour moves on by one to the right and downwards, which
    // gives slanting stripes of three colours.
    frame({0, 0}, 87, 112, 10, -1, {}, [](int x, int y) { return uchar((x / 6 + y / 6) % 3); });
    // The see-through middle is tested before the diagonal, so the diagonal is broken there: (8,8)
    // gives 3, while (4,4) gives the diagonal's colour. Index 3 is see-through with either table;
    // the other indices differ because the local table has only four entries.
    const auto square = [localTables](int x, int y) {
        if (x >= 6 && x < 14 && y >= 6 && y < 14)
            return uchar(3);  // see-through
        if (x == y)
            return uchar(localTables ? 2 : 6);
        return uchar(x < 3 || y < 3 || x >= 17 || y >= 17 ? (localTables ? 0 : 4) : (localTables ? 1 : 5));
    };
    frame({40, 50}, 20, 20, 20, 3, localTables ? QList<QRgb>{0xff00ff, 0x00ffff, 0x202020, 0x000000} : QList<QRgb>{},
          square);
    frame({10, 80}, 60, 8, 30, -1, localTables ? QList<QRgb>{0xff8000, 0x000080} : QList<QRgb>{},
          [localTables](int x, int) { return uchar(localTables ? (x / 5) % 2 : 6 + (x / 5) % 2); });
    // Index 0 is the see-through one here, so a reader that takes 0 for "none" would draw half the
    // checkerboard in the ground's blue. This frame uses the file's table even with localTables.
    frame({75, 3}, 9, 9, 40, 0, {}, [](int x, int y) { return uchar((x + y) % 2 ? 4 : 0); });
    return gifbytes::bytes(gif);
}

// Empty when the picture on screen shows the viewer's picture. Where the
// controls stretch it, a pixel is compared only well inside a patch of one
// colour, since the smoothing at the edges is the stretch's own business.
QString differences(const QImage& shownImage, const QImage& viewerImage)
{
    // Without alpha both pictures compare by colour alone.
    const QImage shown = shownImage.convertToFormat(QImage::Format_RGB32);
    const QImage viewer = viewerImage.convertToFormat(QImage::Format_RGB32);
    // At equal size nothing is stretched and every pixel must match exactly. All differences are
    // counted, but only the first is described.
    if (shown.size() == viewer.size()) {
        int wrong = 0;
        QString first;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != viewer.pixel(x, y) && wrong++ == 0)
                    first = QStringLiteral("(%1,%2) shows %3, a viewer %4")
                                .arg(x)
                                .arg(y)
                                .arg(shown.pixel(x, y), 8, 16)
                                .arg(viewer.pixel(x, y), 8, 16);
        return wrong ? QStringLiteral("%1 pixels differ, first at %2").arg(wrong).arg(first) : QString();
    }
    // The stretch blends at most the source pixels this far from the one sampled.
    const int reach = qMax((viewer.width() + shown.width() - 1) / shown.width(),
                           (viewer.height() + shown.height() - 1) / shown.height());
    int compared = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            // The source pixel under the middle of the shown one. Shown at double size, 174 wide
            // from 87, x = 0 and 1 both give 0 and x = 2 gives 1; at half size x = 0 gives 1.
            const int sx = (2 * x + 1) * viewer.width() / (2 * shown.width());
            const int sy = (2 * y + 1) * viewer.height() / (2 * shown.height());
            const QRgb want = viewer.pixel(sx, sy);
            // The pixels around the sampled one must all have its colour, 2 each way at half size
            // and 1 at double. Places outside the picture count as different, so its border is
            // left out too.
            bool uniform = true;
            for (int dy = -reach; dy <= reach && uniform; ++dy)
                for (int dx = -reach; dx <= reach && uniform; ++dx)
                    uniform = viewer.valid(sx + dx, sy + dy) && viewer.pixel(sx + dx, sy + dy) == want;
            if (!uniform)
                continue;
            ++compared;
            const QRgb got = shown.pixel(x, y);
            // Smoothing may round a channel slightly even within one colour, so a difference of 2
            // passes.
            if (qAbs(qRed(got) - qRed(want)) > 2 || qAbs(qGreen(got) - qGreen(want)) > 2
                || qAbs(qBlue(got) - qBlue(want)) > 2)
                return QStringLiteral("(%1,%2) shows %3, a viewer %4 at (%5,%6)")
                    .arg(x)
                    .arg(y)
                    .arg(got, 8, 16)
                    .arg(want, 8, 16)
                    .arg(sx)
                    .arg(sy);
        }
    // Guards against passing with next to nothing compared: for an 87 by 112 control at least 3248
    // of the 9744 pixels must have been looked at.
    if (compared < shown.width() * shown.height() / 3)
        return QStringLiteral("only %1 pixels could be compared").arg(compared);
    return {};
}

} // namespace

// The fixture and its tests. A slot whose name ends in _data fills the rows for the test of the
// same name, and init() and cleanup() run around every row, so no animation carries over from one
// row to the next.
class TestAnimGif : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_runtime;  // private frame folders go here
    // The current folder from before init(), put back by cleanup().
    QString m_oldCurrent;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window. It stands for the control the form already has; AnimGif makes the further
    // members itself.
    ImageBox* m_member0 = nullptr;
    RecordingDialogs m_dialogs;
    // Lets a test step in during a load; run at the end of each pump, when set.
    std::function<void()> m_onPump;
    int m_pumps = 0;
    // One entry for each pump, in order.
    QList<bool> m_timerActiveInPump;
    // Whatever frame files or folders existed during any pump; it stays empty when none did.
    QStringList m_frameFilesInPump;
    AnimGif* m_anim = nullptr;

    // "Beeld/<name>" with the platform separator, as the main window builds it.
    QString write(const QString& name, const QByteArray& bytes)
    {
        // Relative to the temporary current folder, so Beeld must exist. An existing file of that
        // name is replaced, and the file is closed on return, before a load reads it.
        QFile f(QStringLiteral("Beeld/") + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write a fixture");
        return QStringLiteral("Beeld") + QDir::separator() + name;
    }

    // One digit for each member, frame 0 first: "110" means frames 0 and 1 are showing. It asks
    // isHidden() because isVisible() is false for every child as long as the window itself is not
    // shown.
    QString visibility() const
    {
        QString out;
        for (int k = 0; k < m_anim->memberCount(); ++k)
            out += m_anim->member(k)->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
        return out;
    }

    // Everything in the folder set aside for frame files, hidden entries included. An empty list
    // after a load means the loader tidied up.
    QStringList privateFolders() const
    {
        return QDir(m_runtime->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // The members' area of the window as it is drawn.
    QImage shownPicture() const { return m_window->grab(m_member0->geometry()).toImage(); }

    // Expects exactly one box since the last clear(), so boxes from earlier steps must be cleared
    // first. A failed check leaves only this helper; the calling test goes on, though it is marked
    // as failed.
    void verifyFailureBox()
    {
        QCOMPARE(m_dialogs.boxes().size(), 1);
        const auto& box = m_dialogs.boxes().first();
        QCOMPARE(box.text, QStringLiteral("Bestand niet gevonden."));
        QCOMPARE(box.title, QStringLiteral("OEPS ! EEN FOUT !"));
        QCOMPARE(box.icon, BoxIcon::Exclamation);
        QCOMPARE(box.buttons, BoxButtons::Ok);
    }

    // Three frames of 100, 200 and 300 ms, ticked once: frames 0 and 1 showing.
    void runThreeFramesTickedOnce()
    {
        // Leaves a known state to load over: three members, frame 1 current, an interval of 200
        // and no recorded boxes.
        m_anim->laadAnimGif(write("three.gif", gifbytes::animation({10, 20, 30}, {{}, {2, 1}, {4, 3}})));
        m_anim->tick();
        QCOMPARE(m_anim->currentFrame(), 1);
        m_dialogs.clear();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_runtime = std::make_unique<QTemporaryDir>();
        QVERIFY(m_runtime->isValid());
        m_oldCurrent = QDir::currentPath();
        // Must come before Beeld is made and any fixture is written, as their paths are relative.
        QVERIFY(QDir::setCurrent(m_dir->path()));
        QVERIFY(QDir().mkdir(QStringLiteral("Beeld")));

        m_window = std::make_unique<QWidget>();
        m_member0 = new ImageBox(m_window.get());
        m_member0->setObjectName(QStringLiteral("imgAnimGif0"));
        m_member0->setGeometry(672, 440, 87, 112);
        m_dialogs.clear();
        m_pumps = 0;
        m_timerActiveInPump.clear();
        m_frameFilesInPump.clear();
        m_onPump = nullptr;
        // The callback reads m_anim, which is assigned only when the constructor has returned, so
        // it counts on not being called before that.
        m_anim = new AnimGif(m_member0, m_dialogs, [this] {
            ++m_pumps;
            m_timerActiveInPump << m_anim->timer().isActive();
            // Window events (an orderly shutdown among them) never meet a frame file.
            m_frameFilesInPump << privateFolders();
            if (QFileInfo::exists(QStringLiteral("tmp.gif")))
                m_frameFilesInPump << QStringLiteral("tmp.gif");
            if (m_onPump)
                m_onPump();
        }, m_window.get());
        // Sends the private frame folders to a folder of the test's own, where privateFolders()
        // can see them.
        m_anim->setFrameFilePlaces({QString(), {}, m_runtime->path()});
    }

    void cleanup()
    {
        // The window goes first, with the widgets it owns. The current folder is changed back
        // before the temporary one is removed, so that the process does not stand in a folder that
        // is being deleted.
        m_window.reset();
        QVERIFY(QDir::setCurrent(m_oldCurrent));
        m_dir.reset();
        m_runtime.reset();
    }

    void makesOneMemberPerFrame_data()
    {
        QTest::addColumn<Delays>("delays");
        QTest::addColumn<Offsets>("offsets");
        QTest::addColumn<bool>("ticking");

        // Delays are in hundredths of a second, as in the file; the members' tags and the timer
        // count milliseconds, so 20 becomes 200.
        QTest::newRow("three frames") << Delays{10, 20, 30} << Offsets{{}, {3, 1}, {5, 7}} << true;
        QTest::newRow("one marker, one frame") << Delays{25} << Offsets{{}} << true;
        QTest::newRow("zero delay on frame 0 never ticks") << Delays{0, 20} << Offsets{{}, {1, 1}} << false;
    }

    void makesOneMemberPerFrame()
    {
        QFETCH(Delays, delays);
        QFETCH(Offsets, offsets);
        QFETCH(bool, ticking);
        const int n = int(delays.size());

        m_anim->laadAnimGif(write("anim.gif", gifbytes::animation(delays, offsets)));

        QVERIFY(m_dialogs.boxes().isEmpty());
        QCOMPARE(m_anim->memberCount(), n);
        QCOMPARE(m_anim->currentFrame(), 0);
        QCOMPARE(m_anim->lastFrame(), n - 1);
        // Among sibling widgets the later child lies on top. The check on these positions shows
        // that each frame lies above the one before it.
        QObjectList stacking = m_window->children();
        for (int k = 0; k < n; ++k) {
            ImageBox* box = m_anim->member(k);
            QCOMPARE(box->tag(), QString::number(delays.at(k) * 10));
            QVERIFY(!box->picture().isNull());
            QCOMPARE(box->isHidden(), k > 0);
            if (k > 0) {
                // The frame's picture holds its offset; the member covers member 0.
                QCOMPARE(box->geometry(), m_member0->geometry());
                QVERIFY(stacking.indexOf(box) > stacking.indexOf(m_anim->member(k - 1)));
            }
        }
        QCOMPARE(m_anim->member(0), m_member0);
        QCOMPARE(m_member0->geometry(), QRect(672, 440, 87, 112));
        // Enabled and running are two things: with a delay of 0 on frame 0 the animation is
        // enabled, yet its timer does not run.
        QVERIFY(m_anim->timerEnabled());
        QCOMPARE(m_anim->timerInterval(), delays.at(0) * 10);
        QCOMPARE(m_anim->timer().isActive(), ticking);
        // Once per search, the last fruitless one included, always with the timer off.
        QCOMPARE(m_pumps, n);
        QVERIFY(!m_timerActiveInPump.contains(true));
        QVERIFY(!QFile::exists(QStringLiteral("tmp.gif")));
        QCOMPARE(m_frameFilesInPump, QStringList());
        QCOMPARE(privateFolders(), QStringList());
    }

    void withoutAnyMarkerKeepsTheInterval()
    {
        // A colour table ending in a non-zero byte and nothing between it and the
        // first Graphic Control Extension: no marker at all.
        gifbytes::Gif gif;
        // The table's last byte is 0xff and no loop extension follows, so the first frame's 21 F9
        // has no 00 before it.
        gif.colours = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
        gif.loopExtension = false;
        gif.frames = {gifbytes::Frame()};
        const QString path = write("nomarker.gif", gifbytes::bytes(gif));

        m_anim->laadAnimGif(path);
        QCOMPARE(m_anim->memberCount(), 1);
        // Not 100, which the frame's own delay of 10 would give: without a marker that delay is
        // not what reaches the tag.
        QCOMPARE(m_member0->tag(), QStringLiteral("248890"));
        QVERIFY(!m_member0->picture().isNull());
        QVERIFY(m_anim->timerEnabled());
        QCOMPARE(m_anim->timerInterval(), 0);  // the designed 0: the picture stands still
        QVERIFY(!m_anim->timer().isActive());

        // The same file again, this time over a running animation: the load succeeds, but the
        // interval of 200 left by the tick stays in force instead of the 0 seen above.
        runThreeFramesTickedOnce();
        m_anim->laadAnimGif(path);
        QVERIFY(m_dialogs.boxes().isEmpty());
        QCOMPARE(m_anim->memberCount(), 1);
        QCOMPARE(m_anim->timerInterval(), 200);  // as the tick left it
        QVERIFY(m_anim->timer().isActive());
    }

    // Three frames give two members here. Only the second and third control extensions follow a
    // 00, the end of the image data before them, so the first image stays in one piece with the
    // header.
    void firstExtensionNotAfterZeroJoinsTheHeader()
    {
        gifbytes::Gif gif;
        gif.colours = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
        gif.loopExtension = false;
        for (int i = 0; i < 3; ++i) {
            gifbytes::Frame f;
            f.delay = 10 * (i + 1);
            f.at = QPoint(i, 2 * i);
            // Frame i is filled with colour i, so the red pixel checked below can only come from
            // the first image.
            f.pixels = QList<uchar>(16, uchar(i));
            gif.frames << f;
        }
        m_anim->laadAnimGif(write("late.gif", gifbytes::bytes(gif)));

        QVERIFY(m_dialogs.boxes().isEmpty());
        QCOMPARE(m_anim->memberCount(), 2);
        // Member 0 shows the first image but carries the second frame's delay.
        QCOMPARE(m_member0->picture().toImage().pixel(1, 1), 0xffff0000);
        QCOMPARE(m_member0->tag(), QStringLiteral("200"));
        QCOMPARE(m_anim->member(1)->tag(), QStringLiteral("300"));
        QCOMPARE(m_anim->member(1)->geometry(), m_member0->geometry());
    }

    void strayMarkerCutsThere_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        gifbytes::Gif inTable;
        inTable.frames = {gifbytes::Frame(), gifbytes::Frame(), gifbytes::Frame()};
        // Written out as 01 02 00 21 F9 03, the two colours hold a marker across their border.
        inTable.frames[1].localColours = {0x010200, 0x21f903};
        // Three markers belong to the frames and the fourth is the stray one. Checking the count
        // here shows that the fixture really holds what the test is about.
        QVERIFY(gifbytes::bytes(inTable).count(QByteArray("\x00\x21\xF9", 3)) == 4);

        // With 9-bit codes, Clear then the pixels 144 and 62 write 00 21 F9.
        gifbytes::Gif inData = inTable;
        // Takes the first stray marker out again, so that the one in the image data is alone.
        inData.frames[1].localColours.clear();
        // A code size of 8 makes Clear 256 and the codes 9 bits wide. 256 + (144 << 9) + (62 <<
        // 18) is 0xF92100, and the lowest byte goes out first: 00, 21, F9.
        inData.frames[1].minCodeSize = 8;
        inData.frames[1].pixels = QList<uchar>(16, 62);
        inData.frames[1].pixels[0] = 144;
        QVERIFY(gifbytes::bytes(inData).count(QByteArray("\x00\x21\xF9", 3)) == 4);

        QTest::newRow("in a local colour table") << gifbytes::bytes(inTable);
        QTest::newRow("in image data") << gifbytes::bytes(inData);
    }

    void strayMarkerCutsThere()
    {
        QFETCH(QByteArray, bytes);
        runThreeFramesTickedOnce();
        // A QPointer turns null when its object is deleted, which shows that the old member is
        // really gone and not merely hidden.
        QPointer<ImageBox> oldMember2 = m_anim->member(2);

        m_anim->laadAnimGif(write("stray.gif", bytes));

        // Frame 1 is cut short and cannot be shown: the failure path, after
        // member 1 was added.
        verifyFailureBox();
        QVERIFY(oldMember2.isNull());
        QCOMPARE(m_anim->memberCount(), 2);
        QVERIFY(m_anim->member(1)->isHidden());
        QVERIFY(!m_anim->timerEnabled());
        QVERIFY(!m_anim->timer().isActive());
        // These two still have the values of the animation before: its one tick made frame 1
        // current and its three frames made 2 the last. After a failure lastFrame() need not agree
        // with memberCount(), which is 2 here.
        QCOMPARE(m_anim->currentFrame(), 1);
        QCOMPARE(m_anim->lastFrame(), 2);
        QVERIFY(!QFile::exists(QStringLiteral("tmp.gif")));
    }

    void damagedFileTakesTheFailurePath_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray three = gifbytes::animation({10, 20, 30});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("this is no picture at all, only words");
        QTest::newRow("cut inside the second frame") << three.left(three.size() * 2 / 3);
        // The length is given because the literal holds zero bytes, at which a plain conversion
        // would stop.
        QTest::newRow("piece too short for the frame head") << QByteArray("X\x00\x21\xF9\x04\x00\x00\x00", 8);
        // A few hundred bytes that would decode into 4 million pixels per frame, five times over.
        gifbytes::Gif huge;
        // The frames keep their default 4 by 4 pixels; only the screen is large.
        huge.width = 2000;
        huge.height = 2000;
        for (int k = 0; k < 5; ++k)
            huge.frames.append(gifbytes::Frame{});
        QTest::newRow("tiny frames on a huge screen") << gifbytes::bytes(huge);
    }

    void damagedFileTakesTheFailurePath()
    {
        QFETCH(QByteArray, bytes);
        m_anim->laadAnimGif(write("bad.gif", bytes));
        verifyFailureBox();
        // Unlike a path that leads to no file, a file that exists but cannot be split ends with
        // the animation switched off.
        QVERIFY(!m_anim->timerEnabled());
        QVERIFY(!QFile::exists(QStringLiteral("tmp.gif")));
    }

    void missingFileLeavesTheAnimationRunning_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no such file") << QStringLiteral("Beeld/geen.gif");
        QTest::newRow("empty path") << QString();
        QTest::newRow("a folder") << QStringLiteral("Beeld");
        QTest::newRow("a hidden file") << QStringLiteral("Beeld/.verborgen.gif");
    }

    void missingFileLeavesTheAnimationRunning()
    {
        QFETCH(QString, path);
        // The hidden file is a sound GIF, so in that row only its being hidden can make the load
        // fail.
        write(".verborgen.gif", gifbytes::animation({10}));
        runThreeFramesTickedOnce();

        m_anim->laadAnimGif(path);

        verifyFailureBox();
        QCOMPARE(m_anim->memberCount(), 3);
        // Members, current frame and interval are all as the one tick left them: the failure came
        // before anything of the old animation was touched.
        QCOMPARE(visibility(), QStringLiteral("110"));
        QCOMPARE(m_anim->currentFrame(), 1);
        QCOMPARE(m_anim->timerInterval(), 200);
        QVERIFY(m_anim->timer().isActive());
    }

    void secondCallLeavesOnlyItsOwnMembers()
    {
        runThreeFramesTickedOnce();
        QPointer<ImageBox> old1 = m_anim->member(1);
        QPointer<ImageBox> old2 = m_anim->member(2);
        // The returned path is not used, since the load below spells it with a backslash.
        write("two.gif", gifbytes::animation({40, 50}, {{}, {6, 5}}));

        m_anim->laadAnimGif(QStringLiteral("Beeld\\two.gif"));  // the original's spelling works too

        QVERIFY(m_dialogs.boxes().isEmpty());
        QVERIFY(old1.isNull() && old2.isNull());
        // Member 0 and one new member; a leftover from the first animation would raise the count.
        QCOMPARE(m_window->findChildren<ImageBox*>().size(), 2);
        QCOMPARE(m_anim->memberCount(), 2);
        QCOMPARE(m_anim->member(1)->geometry(), m_member0->geometry());
        QCOMPARE(m_anim->currentFrame(), 0);
        QCOMPARE(m_anim->lastFrame(), 1);
        QCOMPARE(visibility(), QStringLiteral("10"));
        QCOMPARE(m_anim->timerInterval(), 400);
        // A tick on the new animation shows that it goes on from its own frame 0 and delays: 50
        // hundredths make 500.
        m_anim->tick();
        QCOMPARE(visibility(), QStringLiteral("11"));
        QCOMPARE(m_anim->timerInterval(), 500);
    }

    // A load started from the pump of another load is dropped without a box, and the outer one
    // finishes as if nothing had happened. Otherwise two loads would be changing the same members
    // at once.
    void callWhileSplittingIsRefused()
    {
        const QString other = write("other.gif", gifbytes::animation({40, 50}));
        bool called = false;
        // The flag limits this to one inner call, in the first pump. The hook refers to locals of
        // this function; init() clears it before the next test.
        m_onPump = [&] {
            if (!called) {
                called = true;
                m_anim->laadAnimGif(other);
            }
        };
        m_anim->laadAnimGif(write("three.gif", gifbytes::animation({10, 20, 30})));

        QVERIFY(m_dialogs.boxes().isEmpty());
        QCOMPARE(m_anim->memberCount(), 3);
        QCOMPARE(m_window->findChildren<ImageBox*>().size(), 3);
        QCOMPARE(m_anim->member(2)->tag(), QStringLiteral("300"));
        QCOMPARE(m_anim->lastFrame(), 2);
        QCOMPARE(m_anim->timerInterval(), 100);
        QVERIFY(m_anim->timer().isActive());
    }

    void tickShowsTheNextFrameOnTop_data()
    {
        QTest::addColumn<Delays>("delays");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("ticking");

        QTest::newRow("100/200/300, one tick") << Delays{10, 20, 30} << 1 << "110" << 200 << true;
        QTest::newRow("100/200/300, two ticks") << Delays{10, 20, 30} << 2 << "111" << 300 << true;
        // The third tick goes from frame 2 back to frame 0, which then shows alone with its own
        // delay of 100.
        QTest::newRow("100/200/300, wraps") << Delays{10, 20, 30} << 3 << "100" << 100 << true;
        QTest::newRow("100/200/300, second round") << Delays{10, 20, 30} << 4 << "110" << 200 << true;
        // The delay of the frame just shown becomes the interval, and 0 stops the timer: frame 1
        // stays on the screen.
        QTest::newRow("zero delay on frame 1 stops") << Delays{10, 0, 30} << 1 << "110" << 0 << false;
        // Each tick wraps from frame 0 to itself; the timer keeps running though the picture does
        // not change.
        QTest::newRow("single frame stands still") << Delays{10} << 2 << "1" << 100 << true;
        // 7000 still fits the file's 16-bit delay, but its 70000 milliseconds would not fit in 16
        // bits.
        QTest::newRow("delay above 65535 ms") << Delays{10, 7000} << 1 << "11" << 70000 << true;
    }

    void tickShowsTheNextFrameOnTop()
    {
        QFETCH(Delays, delays);
        QFETCH(int, ticks);
        QFETCH(QString, visible);
        QFETCH(int, interval);
        QFETCH(bool, ticking);

        m_anim->laadAnimGif(write("anim.gif", gifbytes::animation(delays)));
        for (int i = 0; i < ticks; ++i)
            m_anim->tick();

        QCOMPARE(visibility(), visible);
        // The interval AnimGif reports and the one its QTimer really has must agree.
        QCOMPARE(m_anim->timerInterval(), interval);
        QCOMPARE(m_anim->timer().interval(), interval);
        QCOMPARE(m_anim->timer().isActive(), ticking);
    }

    void composedLikeAGifViewer_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("controlScale");
        QTest::addColumn<bool>("qtToo");  // Qt's reader gets offset frames with their own colours wrong

        QTest::newRow("offset frames with their own colours") << overlayFixture(1, true) << 1 << false;
        QTest::newRow("offset frames in the file's colours") << overlayFixture(1, false) << 1 << true;
        // A fixture at scale 2 in a control at scale 1 is drawn at half size; the next row has it
        // the other way round.
        QTest::newRow("picture stretched to half") << overlayFixture(2, true) << 1 << false;
        QTest::newRow("picture stretched to double") << overlayFixture(1, true) << 2 << false;
        QTest::newRow("the shipped snowman") << shippedSnowman() << 1 << true;
    }

    void composedLikeAGifViewer()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, controlScale);
        QFETCH(bool, qtToo);

        const QList<QImage> viewer = viewerScreens(bytes);
        // giflib must have read the file, and every frame must change the picture; otherwise a
        // frame that is never drawn would pass unnoticed.
        QVERIFY(viewer.size() >= 3);
        for (int k = 1; k < viewer.size(); ++k)
            QVERIFY2(viewer.at(k) != viewer.at(k - 1), qPrintable(QStringLiteral("frame %1 changes nothing").arg(k)));
        // Where Qt's reader can be relied on, it has to agree with giflib, so the reference itself
        // is checked by a second decoder.
        if (qtToo) {
            QBuffer buffer(&bytes);
            QMovie movie(&buffer);
            QCOMPARE(movie.frameCount(), viewer.size());
            for (int k = 0; k < viewer.size(); ++k) {
                QVERIFY(movie.jumpToFrame(k));
                QCOMPARE(movie.currentImage().convertToFormat(QImage::Format_RGB32),
                         viewer.at(k).convertToFormat(QImage::Format_RGB32));
            }
        }

        m_member0->resize(87 * controlScale, 112 * controlScale);
        // At double size member 0 reaches from (672,440) to (846,664), and the grabbed area has to
        // lie within the window.
        m_window->resize(1000, 800);
        m_anim->laadAnimGif(write("overlay.gif", bytes));
        QVERIFY(m_dialogs.boxes().isEmpty());
        QCOMPARE(m_anim->memberCount(), int(viewer.size()));

        // Every frame in turn, then round to frame 0 alone.
        for (int step = 0; step <= viewer.size(); ++step) {
            const int k = step % int(viewer.size());
            QCOMPARE(m_anim->currentFrame(), k);
            const QString wrong = differences(shownPicture(), viewer.at(k));
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("frame %1: %2").arg(k).arg(wrong)));
            m_anim->tick();
        }
    }

    // Showing an overlay repaints the part of the screen it draws, not the
    // whole animation, and paints it once: one member paints around the
    // change, and neither the frames beneath it nor the window behind.
    void tickRepaintsOnlyTheChangedPart_data()
    {
        QTest::addColumn<int>("controlScale");
        QTest::newRow("design size") << 1;
        QTest::newRow("stretched to double") << 2;
    }

    void tickRepaintsOnlyTheChangedPart()
    {
        QFETCH(int, controlScale);
        const QByteArray bytes = shippedSnowman();
        const QList<QImage> viewer = viewerScreens(bytes);
        m_member0->resize(87 * controlScale, 112 * controlScale);
        m_window->resize(1000, 800);
        m_anim->laadAnimGif(write("snowman.gif", bytes));
        QCOMPARE(m_anim->memberCount(), int(viewer.size()));
        // Paint events are delivered only to a window that is on the screen, so this test has to
        // show it and wait.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Whatever showing the window left to paint is painted before the spy looks.
        m_window->repaint();
        QCoreApplication::processEvents();

        // Every member covers member 0's place: their regions are alike.
        struct PaintSpy : QObject {
            QRegion painted;
            QList<QObject*> painters;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint) {
                    painted += static_cast<QPaintEvent*>(event)->region();
                    painters << watched;
                }
                return false;
            }
        } spy, behind;
        for (int m = 0; m < m_anim->memberCount(); ++m)
            m_anim->member(m)->installEventFilter(&spy);
        // The window has a spy of its own, so that paint of the background is not mistaken for
        // paint of a member.
        m_window->installEventFilter(&behind);
        const QRect whole = m_member0->rect();
        for (int k = 1; k < viewer.size(); ++k) {
            // Where this frame differs from the one before, on the control.
            const QImage before = viewer.at(k - 1), after = viewer.at(k);
            // The smallest rectangle around the pixels that change, each enlarged to the block it
            // covers on the control.
            QRect changed;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (before.pixel(x, y) != after.pixel(x, y))
                        changed |= QRect(x * controlScale, y * controlScale, controlScale, controlScale);
            QVERIFY(!changed.isEmpty());

            spy.painted = QRegion();
            spy.painters.clear();
            behind.painted = QRegion();
            m_anim->tick();
            // Waits for the first paint; the events processed after it bring in any further ones,
            // so that a second paint would show up in the list.
            QTRY_VERIFY(!spy.painted.isEmpty());
            QCoreApplication::processEvents();
            // Comparing the whole list checks two things at once: member k painted, and it did so
            // just once.
            QCOMPARE(spy.painters, QList<QObject*>{m_anim->member(k)});
            QVERIFY(behind.painted.isEmpty());
            const QRect painted = spy.painted.boundingRect();
            QVERIFY2(painted.contains(changed), qPrintable(QStringLiteral("frame %1").arg(k)));
            // No more than the change, what a smooth stretch spreads around it and a pixel of rounding.
            const QRect allowed = changed.adjusted(-2 - controlScale, -2 - controlScale, 2 + controlScale, 2 + controlScale);
            // The margin is 2 + controlScale on each side: at design size a change of 10 by 10
            // allows 16 by 16. Changes covering half the picture or more are not held to this
            // limit.
            if (changed.width() * changed.height() < whole.width() * whole.height() / 2)
                QVERIFY2(painted.width() * painted.height() <= allowed.width() * allowed.height(),
                         qPrintable(QStringLiteral("frame %1 repainted %2,%3 %4x%5").arg(k).arg(painted.x())
                                        .arg(painted.y()).arg(painted.width()).arg(painted.height())));
        }
        for (int m = 0; m < m_anim->memberCount(); ++m)
            m_anim->member(m)->removeEventFilter(&spy);
        m_window->removeEventFilter(&behind);

        // The same pixels as the whole stack drawn over the whole place.
        for (int k = 0; k < viewer.size(); ++k) {
            // The loop above ended on the last frame, so the first tick here wraps to frame 0 and
            // k matches the frame showing.
            m_anim->tick();
            const QImage shown = shownPicture();
            QList<QRegion> masks;
            for (int m = 0; m < m_anim->memberCount(); ++m) {
                // Masks only save painting. With all of them off, the whole stack must give the
                // same picture.
                masks << m_anim->member(m)->mask();
                m_anim->member(m)->clearMask();
            }
            QCOMPARE(shown, shownPicture());
            // Put back before the next tick, so that it starts from the state AnimGif left. An
            // empty mask means the member had none.
            for (int m = 0; m < m_anim->memberCount(); ++m)
                if (!masks.at(m).isEmpty())
                    m_anim->member(m)->setMask(masks.at(m));
        }
    }

    void plantedFrameFileIsLeftAlone_data()
    {
        QTest::addColumn<Planted>("planted");
        QTest::newRow("folder") << Planted::Folder;
        QTest::newRow("FIFO") << Planted::Fifo;
        QTest::newRow("symlink to a file") << Planted::LinkToFile;
        QTest::newRow("dangling symlink") << Planted::DanglingLink;
        // Started from the menu in the home, where a parent keeps a picture of that name.
        QTest::newRow("a parent's own file") << Planted::ParentsFile;
        QTest::newRow("a file in the program's own folder") << Planted::ParentsFileInProgramsFolder;
    }

    void plantedFrameFileIsLeftAlone()
    {
        QFETCH(Planted, planted);
        // The file the symlink points to. If the loader wrote its frames through the link, they
        // would end up here.
        const QString target = QDir::current().filePath(QStringLiteral("Beeld/precious.txt"));
        write(QStringLiteral("precious.txt"), "keep me");
        const QString frameFile = QStringLiteral("tmp.gif");
        switch (planted) {
        case Planted::Folder:
            QVERIFY(QDir().mkpath(QStringLiteral("tmp.gif/inside")));
            break;
        case Planted::Fifo:
            // Opened as found, this would block the start-up for good.
            QCOMPARE(::mkfifo("tmp.gif", 0644), 0);
            break;
        case Planted::LinkToFile:
            QVERIFY(QFile::link(target, frameFile));
            break;
        case Planted::DanglingLink:
            QVERIFY(QFile::link(QStringLiteral("Beeld/not-there.gif"), frameFile));
            break;
        case Planted::ParentsFileInProgramsFolder:
            // Names the current folder as one of the places as well, then falls through to plant
            // the same file there.
            m_anim->setFrameFilePlaces({QString(), QDir::currentPath(), m_runtime->path()});
            Q_FALLTHROUGH();
        case Planted::ParentsFile: {
            QFile parents(frameFile);
            QVERIFY(parents.open(QIODevice::WriteOnly));
            // A known length and content, so that both a shortened and an overwritten file are
            // noticed below.
            QCOMPARE(parents.write(QByteArray(2351, 'P')), qint64(2351));
            // Older than the test, so that a write now would show in its time.
            QVERIFY(parents.setFileTime(QDateTime(QDate(2025, 1, 1), QTime(12, 0), Qt::UTC),
                                        QFileDevice::FileModificationTime));
            break;
        }
        }
        const QFileInfo before(frameFile);

        m_anim->laadAnimGif(write("three.gif", gifbytes::animation({10, 20, 30}, {{}, {2, 1}, {4, 3}})));

        // Whatever stands under the name, the load itself must succeed with all its frames.
        QVERIFY(m_dialogs.boxes().isEmpty());
        QCOMPARE(m_anim->memberCount(), 3);
        for (int k = 0; k < 3; ++k)
            QVERIFY(!m_anim->member(k)->picture().isNull());
        QVERIFY(m_anim->timer().isActive());

        const QFileInfo after(frameFile);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.symLinkTarget(), before.symLinkTarget());
        if (planted == Planted::Fifo) {
            // lstat() looks at the entry itself and does not open it, so the check cannot block on
            // the FIFO.
            struct stat st;
            QCOMPARE(::lstat("tmp.gif", &st), 0);
            QVERIFY(S_ISFIFO(st.st_mode));
        }
        // The folder must still hold exactly what was put in it.
        if (planted == Planted::Folder)
            QCOMPARE(QDir(frameFile).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"inside"});
        if (planted == Planted::ParentsFile || planted == Planted::ParentsFileInProgramsFolder) {
            QFile parents(frameFile);
            QVERIFY(parents.open(QIODevice::ReadOnly));
            QCOMPARE(parents.readAll(), QByteArray(2351, 'P'));
            QCOMPARE(after.lastModified(), before.lastModified());
        }
        QFile precious(target);
        QVERIFY(precious.open(QIODevice::ReadOnly));
        QCOMPARE(precious.readAll(), QByteArray("keep me"));
        // Writing through the dangling link would have created its target.
        QVERIFY(!QFileInfo::exists(QStringLiteral("Beeld/not-there.gif")));
        // The loader's own private folder is gone too.
        QCOMPARE(privateFolders(), QStringList());
    }

    void shippedSnowmanDamaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("keepsRunning");  // nothing changes: the animation goes on

        const QByteArray snowman = shippedSnowman();
        // The search starts just past the first 21 F9, so it finds the marker of the second frame.
        const qsizetype secondMarker = snowman.indexOf(QByteArray("\x00\x21\xF9", 3), snowman.indexOf("\x21\xF9") + 1);
        QVERIFY(secondMarker > 0);
        // The bytes are not used in this row; keepsRunning makes the test delete the file instead.
        QTest::newRow("missing") << QByteArray() << true;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("truncated to half") << snowman.left(snowman.size() / 2) << false;
        QTest::newRow("truncated inside the first frame") << snowman.left(secondMarker - 40) << false;
        // A GIF ends in the single byte 3B, so this is the whole picture without its last byte.
        QTest::newRow("Trailer missing") << snowman.chopped(1) << false;
        QTest::newRow("garbage after the first marker")
            << snowman.left(snowman.indexOf("\x21\xF9") + 1) + QByteArray(2000, 'x') << false;
        QTest::newRow("garbage") << QByteArray(6000, '\xA5') << false;
    }

    void shippedSnowmanDamaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, keepsRunning);
        // First the whole snowman is loaded and ticked once, so that there is a running animation
        // at frame 1 for the second load to keep or to stop.
        const QString path = write("sneeuwman.gif", shippedSnowman());
        m_anim->laadAnimGif(path);
        QVERIFY(m_dialogs.boxes().isEmpty());
        const int frames = m_anim->memberCount();
        m_anim->tick();

        // A deleted file must leave the animation as it was; a file that is there but damaged must
        // stop it.
        if (keepsRunning)
            QVERIFY(QFile::remove(QStringLiteral("Beeld/sneeuwman.gif")));
        else
            write("sneeuwman.gif", bytes);
        m_anim->laadAnimGif(path);

        verifyFailureBox();
        QCOMPARE(m_anim->timerEnabled(), keepsRunning);
        QCOMPARE(m_anim->timer().isActive(), keepsRunning);
        if (keepsRunning) {
            QCOMPARE(m_anim->memberCount(), frames);
            QCOMPARE(m_anim->currentFrame(), 1);
        }
        QVERIFY(!QFile::exists(QStringLiteral("tmp.gif")));
        QCOMPARE(privateFolders(), QStringList());
    }

    void shippedSnowmanCutOrSpoiltAnywhere()
    {
        // Either the frames load or the failure box comes; never a crash, never
        // a frame file left behind.
        const QByteArray snowman = shippedSnowman();
        QList<QByteArray> variants;
        // A cut every 61 bytes, starting with the empty file.
        for (qsizetype length = 0; length <= snowman.size(); length += 61)
            variants << snowman.left(length);
        for (qsizetype at = snowman.indexOf(QByteArray("\x00\x21\xF9", 3)); at >= 0;
             at = snowman.indexOf(QByteArray("\x00\x21\xF9", 3), at + 1))
            for (int d = -2; d <= 16; ++d)
                variants << snowman.left(at + d);
        // The fixed seed gives the same variants on every run, so the number in a failure message
        // can be looked up again.
        QRandomGenerator random(20261216);
        for (int i = 0; i < 60; ++i) {
            QByteArray spoilt = snowman;
            for (int flips = 0; flips < 4; ++flips)
                spoilt[random.bounded(int(spoilt.size()))] = char(random.bounded(256));
            variants << spoilt;
        }
        variants << snowman;

        // Written empty only to get the path; the loop puts each variant in its place.
        const QString path = write("sneeuwman.gif", QByteArray());
        for (int i = 0; i < variants.size(); ++i) {
            write("sneeuwman.gif", variants.at(i));
            // verifyFailureBox() expects a single box, so those of the variant before must go.
            m_dialogs.clear();
            m_anim->laadAnimGif(path);
            const bool failed = !m_dialogs.boxes().isEmpty();
            const QString which = QStringLiteral("variant %1 (%2 bytes)").arg(i).arg(variants.at(i).size());
            // Exactly one of the two must hold: a box came, or the animation is enabled. Both
            // together, or neither, would be a load that ended halfway.
            QVERIFY2(failed != m_anim->timerEnabled(), qPrintable(which));
            if (failed)
                verifyFailureBox();
            QVERIFY2(!QFile::exists(QStringLiteral("tmp.gif")), qPrintable(which));
        }
        QVERIFY(m_anim->timerEnabled());  // the whole snowman, last
        QCOMPARE(privateFolders(), QStringList());
    }
};

// Makes the application object that the widgets and timers need and runs the slots. The include
// after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestAnimGif)
#include "tst_AnimGif.moc"

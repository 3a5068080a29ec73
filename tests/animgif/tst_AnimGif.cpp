#include "AnimGif.h"
#include "GifBytes.h"
#include "ImageBox.h"
#include "RecordingDialogs.h"

#include <QtTest>

#include <memory>

using kwolte::AnimGif;
using kwolte::BoxButtons;
using kwolte::BoxIcon;
using kwolte::ImageBox;

using Offsets = QList<QPoint>;
using Delays = QList<int>;

class TestAnimGif : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCurrent;
    std::unique_ptr<QWidget> m_window;
    ImageBox* m_member0 = nullptr;
    RecordingDialogs m_dialogs;
    std::function<void()> m_onPump;
    int m_pumps = 0;
    QList<bool> m_timerActiveInPump;
    AnimGif* m_anim = nullptr;

    // "Beeld/<name>" with the platform separator, as the main window builds it.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile f(QStringLiteral("Beeld/") + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write a fixture");
        return QStringLiteral("Beeld") + QDir::separator() + name;
    }

    QString visibility() const
    {
        QString out;
        for (int k = 0; k < m_anim->memberCount(); ++k)
            out += m_anim->member(k)->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
        return out;
    }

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
        m_anim->laadAnimGif(write("three.gif", gifbytes::animation({10, 20, 30}, {{}, {2, 1}, {4, 3}})));
        m_anim->tick();
        QCOMPARE(m_anim->lngHuidigFrame(), 1L);
        m_dialogs.clear();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        QVERIFY(QDir().mkdir(QStringLiteral("Beeld")));

        m_window = std::make_unique<QWidget>();
        m_member0 = new ImageBox(m_window.get());
        m_member0->setObjectName(QStringLiteral("imgAnimGif0"));
        m_member0->setGeometry(672, 440, 87, 112);
        m_dialogs.clear();
        m_pumps = 0;
        m_timerActiveInPump.clear();
        m_onPump = nullptr;
        m_anim = new AnimGif(m_member0, m_dialogs, [this] {
            ++m_pumps;
            m_timerActiveInPump << m_anim->timer().isActive();
            if (m_onPump)
                m_onPump();
        }, m_window.get());
    }

    void cleanup()
    {
        m_window.reset();
        QVERIFY(QDir::setCurrent(m_oldCurrent));
        m_dir.reset();
    }

    void makesOneMemberPerFrame_data()
    {
        QTest::addColumn<Delays>("delays");
        QTest::addColumn<Offsets>("offsets");
        QTest::addColumn<bool>("ticking");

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
        QCOMPARE(m_anim->lngHuidigFrame(), 0L);
        QCOMPARE(m_anim->lngLaatsteFrame(), long(n - 1));
        QObjectList stacking = m_window->children();
        for (int k = 0; k < n; ++k) {
            ImageBox* box = m_anim->member(k);
            QCOMPARE(box->tag(), QString::number(delays.at(k) * 10));
            QVERIFY(!box->picture().isNull());
            QCOMPARE(box->isHidden(), k > 0);
            if (k > 0) {
                QCOMPARE(box->geometry(), m_member0->geometry().translated(offsets.at(k)));
                QVERIFY(stacking.indexOf(box) > stacking.indexOf(m_anim->member(k - 1)));
            }
        }
        QCOMPARE(m_anim->member(0), m_member0);
        QCOMPARE(m_member0->geometry(), QRect(672, 440, 87, 112));
        QVERIFY(m_anim->timerEnabled());
        QCOMPARE(m_anim->timerInterval(), delays.at(0) * 10);
        QCOMPARE(m_anim->timer().isActive(), ticking);
        // Once per search, the last fruitless one included, always with the timer off.
        QCOMPARE(m_pumps, n);
        QVERIFY(!m_timerActiveInPump.contains(true));
        QVERIFY(!QFile::exists(QStringLiteral("tmp.gif")));
    }

    void withoutAnyMarkerKeepsTheInterval()
    {
        // A colour table ending in a non-zero byte and nothing between it and the
        // first Graphic Control Extension: no marker at all.
        gifbytes::Gif gif;
        gif.colours = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
        gif.loopExtension = false;
        gif.frames = {gifbytes::Frame()};
        const QString path = write("nomarker.gif", gifbytes::bytes(gif));

        m_anim->laadAnimGif(path);
        QCOMPARE(m_anim->memberCount(), 1);
        QCOMPARE(m_member0->tag(), QStringLiteral("248890"));
        QVERIFY(!m_member0->picture().isNull());
        QVERIFY(m_anim->timerEnabled());
        QCOMPARE(m_anim->timerInterval(), 0);  // the designed 0: the picture stands still
        QVERIFY(!m_anim->timer().isActive());

        runThreeFramesTickedOnce();
        m_anim->laadAnimGif(path);
        QVERIFY(m_dialogs.boxes().isEmpty());
        QCOMPARE(m_anim->memberCount(), 1);
        QCOMPARE(m_anim->timerInterval(), 200);  // as the tick left it
        QVERIFY(m_anim->timer().isActive());
    }

    void firstExtensionNotAfterZeroJoinsTheHeader()
    {
        gifbytes::Gif gif;
        gif.colours = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
        gif.loopExtension = false;
        for (int i = 0; i < 3; ++i) {
            gifbytes::Frame f;
            f.delay = 10 * (i + 1);
            f.at = QPoint(i, 2 * i);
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
        QCOMPARE(m_anim->member(1)->pos(), m_member0->pos() + QPoint(2, 4));
    }

    void strayMarkerCutsThere_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        gifbytes::Gif inTable;
        inTable.frames = {gifbytes::Frame(), gifbytes::Frame(), gifbytes::Frame()};
        inTable.frames[1].localColours = {0x010200, 0x21f903};
        QVERIFY(gifbytes::bytes(inTable).count(QByteArray("\x00\x21\xF9", 3)) == 4);

        // With 9-bit codes, Clear then the pixels 144 and 62 write 00 21 F9.
        gifbytes::Gif inData = inTable;
        inData.frames[1].localColours.clear();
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
        QCOMPARE(m_anim->lngHuidigFrame(), 1L);
        QCOMPARE(m_anim->lngLaatsteFrame(), 2L);
        QVERIFY(!QFile::exists(QStringLiteral("tmp.gif")));
    }

    void damagedFileTakesTheFailurePath_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray three = gifbytes::animation({10, 20, 30});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("this is no picture at all, only words");
        QTest::newRow("cut inside the second frame") << three.left(three.size() * 2 / 3);
        QTest::newRow("piece too short for the frame head") << QByteArray("X\x00\x21\xF9\x04\x00\x00\x00", 8);
    }

    void damagedFileTakesTheFailurePath()
    {
        QFETCH(QByteArray, bytes);
        m_anim->laadAnimGif(write("bad.gif", bytes));
        verifyFailureBox();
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
        write(".verborgen.gif", gifbytes::animation({10}));
        runThreeFramesTickedOnce();

        m_anim->laadAnimGif(path);

        verifyFailureBox();
        QCOMPARE(m_anim->memberCount(), 3);
        QCOMPARE(visibility(), QStringLiteral("110"));
        QCOMPARE(m_anim->lngHuidigFrame(), 1L);
        QCOMPARE(m_anim->timerInterval(), 200);
        QVERIFY(m_anim->timer().isActive());
    }

    void secondCallLeavesOnlyItsOwnMembers()
    {
        runThreeFramesTickedOnce();
        QPointer<ImageBox> old1 = m_anim->member(1);
        QPointer<ImageBox> old2 = m_anim->member(2);
        write("two.gif", gifbytes::animation({40, 50}, {{}, {6, 5}}));

        m_anim->laadAnimGif(QStringLiteral("Beeld\\two.gif"));  // the original's spelling works too

        QVERIFY(m_dialogs.boxes().isEmpty());
        QVERIFY(old1.isNull() && old2.isNull());
        QCOMPARE(m_window->findChildren<ImageBox*>().size(), 2);
        QCOMPARE(m_anim->memberCount(), 2);
        QCOMPARE(m_anim->member(1)->pos(), m_member0->pos() + QPoint(6, 5));
        QCOMPARE(m_anim->lngHuidigFrame(), 0L);
        QCOMPARE(m_anim->lngLaatsteFrame(), 1L);
        QCOMPARE(visibility(), QStringLiteral("10"));
        QCOMPARE(m_anim->timerInterval(), 400);
        m_anim->tick();
        QCOMPARE(visibility(), QStringLiteral("11"));
        QCOMPARE(m_anim->timerInterval(), 500);
    }

    void callWhileSplittingIsRefused()
    {
        const QString other = write("other.gif", gifbytes::animation({40, 50}));
        bool called = false;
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
        QCOMPARE(m_anim->lngLaatsteFrame(), 2L);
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
        QTest::newRow("100/200/300, wraps") << Delays{10, 20, 30} << 3 << "100" << 100 << true;
        QTest::newRow("100/200/300, second round") << Delays{10, 20, 30} << 4 << "110" << 200 << true;
        QTest::newRow("zero delay on frame 1 stops") << Delays{10, 0, 30} << 1 << "110" << 0 << false;
        QTest::newRow("single frame stands still") << Delays{10} << 2 << "1" << 100 << true;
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
        QCOMPARE(m_anim->timerInterval(), interval);
        QCOMPARE(m_anim->timer().interval(), interval);
        QCOMPARE(m_anim->timer().isActive(), ticking);
    }
};

QTEST_MAIN(TestAnimGif)
#include "tst_AnimGif.moc"

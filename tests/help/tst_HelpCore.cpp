/*
 * Tests how the help text is read and how its scroll is drawn, without opening a window. Fixture
 * bytes go through write() into a temporary file and come back as lines from HelpText::read, which
 * gives an empty list for an empty file but no value at all for one it cannot read. The colour and
 * gradient tests call static functions of HelpScroller with fixed inputs, while the zoom test runs
 * a scroller tick by tick and measures its frame.
 */
#include "HelpScroller.h"
#include "HelpText.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace kwolte;

class TestHelpCore : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Each call reuses the same file, so Truncate keeps bytes of a longer earlier fixture out of
    // the next one. The QFile closes on return, before the caller reads the path. A failure ends
    // the run through qFatal, as QVERIFY cannot be used in a function that returns a value.
    QString write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("Help.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return path;
    }

private Q_SLOTS:
    void readsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QString kwisje = QStringLiteral("Kwis: \u00EBen \u20AC");  // "ë" and the euro sign
        // The literal is split after \xEB because a hex escape takes every hex digit that follows,
        // and the "e" of "en" is one. Byte 0x80 tells Windows-1252 from Latin-1: only the former
        // has the euro sign there.
        QTest::newRow("cp1252 with CR LF") << QByteArray("Kwis: \xEB" "en \x80\r\nTwee\r\n") << QStringList{kwisje, "Twee"};
        QTest::newRow("cp1252 with LF") << QByteArray("Kwis: \xEB" "en \x80\nTwee\n") << QStringList{kwisje, "Twee"};
        QTest::newRow("last line without end") << QByteArray("Een\r\nTwee") << QStringList{"Een", "Twee"};
        // A line end closes a line and does not open another: the two blank lines in the middle
        // and the one at the start count, but nothing follows "Twee".
        QTest::newRow("blank lines kept") << QByteArray("\r\nEen\r\n\r\n\r\nTwee\r\n") << QStringList{"", "Een", "", "", "Twee"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("utf-8 with byte-order mark") << QByteArray("\xEF\xBB\xBFKwis: \xC3\xAB" "en \xE2\x82\xAC\r\n")
                                                    << QStringList{kwisje};
        // The part of the line beyond MaxLineLength is dropped, not carried over as a second line,
        // so "Na" comes next.
        QTest::newRow("endless line cut")
            << QByteArray(5000, 'x') + "\r\nNa\r\n" << QStringList{QString(HelpText::MaxLineLength, 'x'), "Na"};
    }
    void readsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const auto read = HelpText::read(write(bytes));
        QVERIFY(read);
        QCOMPARE(*read, lines);
    }

    // The limit is written out as 3000 instead of taken from HelpText, so changing it there has to
    // be matched here.
    void cutsAfterLine3000()
    {
        QByteArray bytes;
        for (int i = 1; i <= 3005; ++i)
            bytes += "Regel " + QByteArray::number(i) + "\r\n";
        const auto read = HelpText::read(write(bytes));
        QVERIFY(read);
        QCOMPARE(read->size(), 3000);
        QCOMPARE(read->last(), QStringLiteral("Regel 3000"));
    }

    void unreadableFileGivesNothing()
    {
        QVERIFY(!HelpText::read(m_dir.filePath(QStringLiteral("Geen.txt"))));
        // A folder with the name of a text file exists but cannot be opened for reading, which
        // must give the same result as a missing file.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("Map.txt")));
        QVERIFY(!HelpText::read(m_dir.filePath(QStringLiteral("Map.txt"))));
    }

    // From 235 down the view a line is white. Higher up red and green fall together while blue
    // stays at 255, as in (109, 109, 255) at 100. The tint does not fade out fully: 31 still gives
    // (34, 34, 255) and 30 jumps to black.
    void lineColour_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("far below the view") << 5000 << qRgb(255, 255, 255);
        QTest::newRow("245: white") << 245 << qRgb(255, 255, 255);
        QTest::newRow("244: white, capped") << 244 << qRgb(255, 255, 255);
        QTest::newRow("235: white") << 235 << qRgb(255, 255, 255);
        QTest::newRow("234") << 234 << qRgb(254, 254, 255);
        QTest::newRow("100") << 100 << qRgb(109, 109, 255);
        QTest::newRow("31") << 31 << qRgb(34, 34, 255);
        QTest::newRow("30: black") << 30 << qRgb(0, 0, 0);
        QTest::newRow("above the view: black") << -40 << qRgb(0, 0, 0);
    }
    void lineColour()
    {
        QFETCH(int, top);
        QFETCH(QRgb, colour);
        QCOMPARE(QColor(HelpScroller::lineColour(top)), QColor(colour));
    }

    // Expected values from a separate model of the bands in single precision,
    // painted at 15 twips a pixel: each row keeps the last band over it.
    void gradientRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("blue");
        QTest::newRow("top") << 0 << 255;
        QTest::newRow("1") << 1 << 254;
        QTest::newRow("50") << 50 << 209;
        QTest::newRow("100") << 100 << 164;
        QTest::newRow("140") << 140 << 128;
        QTest::newRow("200") << 200 << 73;
        QTest::newRow("279") << 279 << 2;
        QTest::newRow("bottom") << 280 << 1;
    }
    void gradientRows()
    {
        QFETCH(int, row);
        QFETCH(int, blue);
        const QImage image = HelpScroller::gradient();
        QCOMPARE(image.size(), QSize(561, 281));
        // Left edge, middle and right edge of the 561 pixels.
        for (int x : {0, 280, 560})
            QCOMPARE(QColor(image.pixel(x, row)), QColor(0, 0, blue));
    }

    void gradientFallsSmoothly()
    {
        const QImage image = HelpScroller::gradient();
        for (int y = 1; y < image.height(); ++y) {
            // Blue goes from 255 in row 0 to 1 in row 280, so 254 of the 280 steps fall by one and
            // the other 26 repeat the row above. A negative step, a row brighter than the one
            // before, fails too.
            const int step = qBlue(image.pixel(0, y - 1)) - qBlue(image.pixel(0, y));
            QVERIFY2(step == 0 || step == 1, qPrintable(QStringLiteral("row %1 falls by %2").arg(y).arg(step)));
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            QVERIFY(std::all_of(line, line + image.width(), [&](QRgb c) { return c == line[0]; }));
        }
    }

    void shippedTextFitsTheView()
    {
        const auto lines = HelpText::read(QStringLiteral(KWOLTE_SOURCE_DIR "/data/Data/Help.txt"));
        QVERIFY(lines);
        QVERIFY(lines->size() >= 60 && lines->size() <= HelpText::MaxLines);
        const QFontMetrics metrics(HelpScroller::bufferFont());
        // Each line is measured in the font the scroller draws with, and has to leave 20 pixels of
        // the width free.
        for (const QString& line : *lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= HelpScroller::ViewWidth - 20, qPrintable(line));
        QVERIFY(lines->join(' ').contains(QStringLiteral("\u00EB")));  // read as Windows-1252
    }

    // On a zoomed screen the scroll holds more pixels but moves as at the design
    // size: the text's rows at scale 2 are the design's rows doubled.
    void zoomedScrollDrawsTheSameFrameSharper()
    {
        auto firstTextRow = [](const QImage& frame) {
            // Lines high in the view are too blue to be found this way: at top 100 red is only
            // 109. The caller therefore has to stop while the text is still low and white.
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x)
                    if (qRed(frame.pixel(x, y)) > 128)  // white text; the gradient has no red
                        return y;
            return -1;
        };
        auto scrolled = [](double scale) {
            HelpScroller scroller;
            scroller.setScale(scale);
            scroller.clearBuffer();
            scroller.setLines({QStringLiteral("KWOLTE"), QStringLiteral("Hallo vriendje !")});
            scroller.resetOffset();
            scroller.paintBackground();
            for (int i = 0; i < 60; ++i)
                scroller.tick([] {});
            return scroller.frame();
        };
        const QImage design = scrolled(1);
        const QImage zoomed = scrolled(2);
        QCOMPARE(design.size(), QSize(561, 281));
        QCOMPARE(zoomed.size(), QSize(1122, 562));
        QCOMPARE(zoomed.deviceIndependentSize(), QSizeF(561, 281));
        const int row = firstTextRow(design);
        // Needed for the comparison below to mean anything: with no text in either frame both
        // searches give -1, and -1 against 2 * -1 differs by 1, which would pass.
        QVERIFY(row > 0);
        QVERIFY2(qAbs(firstTextRow(zoomed) - 2 * row) <= 2,
                 qPrintable(QStringLiteral("%1 against %2").arg(firstTextRow(zoomed)).arg(2 * row)));
        // The background is the design's gradient, each row twice.
        for (int y : {0, 100, 280})
            QCOMPARE(zoomed.pixel(0, 2 * y + 1), HelpScroller::gradient().pixel(0, y));
    }
};

// The macro also makes the application object, without which QFontMetrics and text drawing do not
// work.
QTEST_MAIN(TestHelpCore)
#include "tst_HelpCore.moc"

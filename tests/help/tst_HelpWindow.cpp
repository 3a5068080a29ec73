/*
 * Takes the help window through whole passes of its text by calling tickVeld directly. A test
 * writes a known number of lines, makes the window, and uses restartTick to stop just before or on
 * the tick that ends the pass. The file has to be there before the window is made, since a window
 * without it does not scroll. What the window shows is read from its child widgets, and the help
 * file is removed after each test so that the next starts without one.
 */
#include "HelpScroller.h"
#include "HelpWindow.h"
#include "ImageBox.h"
#include "RecordingDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kwolte;

namespace {

// With n lines the pass ends on the first tick at which 18 n + lngVerschuiving < -25,
// lngVerschuiving being 281 on the first tick: tick 18 n + 308.
int restartTick(int lines) { return 18 * lines + 308; }

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    AppPaths m_paths;

    // The Data folder in this path is made by initTestCase; without it writeHelp could not open
    // the file and would end the run.
    QString helpPath() const { return m_dir.filePath(QStringLiteral("Data/Help.txt")); }

    void writeHelp(const QByteArray& bytes)
    {
        QFile file(helpPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the help file");
    }

    void writeLines(int count, const QByteArray& text = "Regel")
    {
        QByteArray bytes;
        for (int i = 1; i <= count; ++i)
            bytes += text + "\r\n";
        writeHelp(bytes);
    }

    // The widgets are found by object name and used without a null check, so renaming one in
    // HelpWindow crashes these tests instead of failing them.
    static QImage view(const HelpWindow& w) { return w.findChild<ImageBox*>("picEinde")->picture().toImage(); }
    // Asks isHidden and not isVisible, because a child of a window that was never shown is not
    // visible even when its own hidden flag is off.
    static bool closeShown(const HelpWindow& w) { return !w.findChild<QPushButton*>("cmdEinde")->isHidden(); }
    static QTimer* timer(const HelpWindow& w) { return w.findChild<QTimer*>("tmrVeld"); }
    // No event loop runs in here, so the timer adds no ticks of its own and the count is exact. At
    // 100 ms a tick, the 326 ticks of a one-line pass would otherwise take over 32 seconds.
    static void ticks(HelpWindow& w, int count)
    {
        for (int i = 0; i < count; ++i)
            w.tickVeld();
    }
    // QImage counts images of different formats as unequal even when their pixels match, so the
    // view is brought to one format before it is compared.
    static QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("Data")));
        m_paths = {m_dir.path(), m_dir.path()};
    }
    // Runs after each data row as well, so no row finds the text of the one before.
    void cleanup() { QFile::remove(helpPath()); }

    void opensWithTheGradientAlone()
    {
        writeLines(3);
        HelpWindow w(m_paths);
        QCOMPARE(w.windowTitle(), QStringLiteral("  UITLEG  bij  KWOLTE."));
        QCOMPARE(w.pos(), QPoint(200, 160));
        QVERIFY(timer(w)->isActive());
        QCOMPARE(timer(w)->interval(), 100);
        QVERIFY(!closeShown(w));
        // On the first tick the first line's top is 18 + 281 = 299, below the last row of the
        // view, 280, so no text shows yet.
        w.tickVeld();
        QCOMPARE(rgb(view(w)), HelpScroller::gradient());
    }

    // A line of bold I's: the stems are wide enough to show the pen's own colour.
    void linesTakeTheirColourByHeight_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("low: white") << 250 << qRgb(255, 255, 255);
        QTest::newRow("100") << 100 << qRgb(109, 109, 255);
        QTest::newRow("31") << 31 << qRgb(34, 34, 255);
        QTest::newRow("near the top: black") << 20 << qRgb(0, 0, 0);
    }
    void linesTakeTheirColourByHeight()
    {
        QFETCH(int, top);
        QFETCH(QRgb, colour);
        writeLines(1, "IIIIIIIIII");
        HelpWindow w(m_paths);
        // The sum comes to 300 - tick, so a top of 100 is reached at tick 200.
        ticks(w, 300 - top);  // the first line's top is 18 + 281 - (tick - 1)
        const QImage frame = rgb(view(w));
        const QImage gradient = HelpScroller::gradient();
        // Start values outside the frame, so that the first matching pixel sets both.
        int left = frame.width(), right = -1;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (frame.pixel(x, y) == colour && frame.pixel(x, y) != gradient.pixel(x, y)) {
                    // A line is 18 rows high, so with top 100 its pixels may lie in rows 100 to
                    // 117 only.
                    QVERIFY2(y >= top && y < top + 18, qPrintable(QStringLiteral("row %1").arg(y)));
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        }
        // With no match, left is still 561 and right -1, which add up to 560 and would pass for
        // perfectly centred text below.
        QVERIFY(right >= 0);
        // Columns run from 0 to 560, so the edges of centred text add up to 560. A sum off by 4 is
        // a text 2 pixels off centre.
        QVERIFY2(qAbs((left + right) - 560) <= 4, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
    }

    void passEndsAndStartsAgain_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << 1;
        QTest::newRow("three lines") << 3;
        QTest::newRow("twenty lines") << 20;
    }
    void passEndsAndStartsAgain()
    {
        QFETCH(int, lines);
        writeLines(lines);
        HelpWindow w(m_paths);
        // For one line this is tick 325, where the line's top is 18 + 281 - 324 = -25. That is not
        // yet below -25, so the pass goes on, although the line's 18 rows are already above the
        // view.
        ticks(w, restartTick(lines) - 1);
        QVERIFY(!closeShown(w));
        QCOMPARE(rgb(view(w)), HelpScroller::gradient());  // every line has gone by

        // Moved and renamed meanwhile: the restart puts both back.
        w.move(20, 30);
        w.setWindowTitle(QStringLiteral("anders"));
        // The tick that ends the pass draws no gradient: it leaves the view black until the next
        // one.
        w.tickVeld();
        QVERIFY(closeShown(w));
        QVERIFY(timer(w)->isActive());
        QCOMPARE(w.pos(), QPoint(200, 160));
        QCOMPARE(w.windowTitle(), QStringLiteral("  UITLEG  bij  KWOLTE."));
        QImage black(HelpScroller::ViewWidth, HelpScroller::ViewHeight, QImage::Format_RGB32);
        black.fill(Qt::black);
        QCOMPARE(rgb(view(w)), black);

        ticks(w, restartTick(lines) + 5);
        QVERIFY(closeShown(w));
    }

    // The second pass is the first one a tick ahead: it starts one pixel higher.
    void nextPassStartsOnePixelHigher()
    {
        writeLines(3, "Hoeveel keer zie je");
        HelpWindow w(m_paths);
        QList<QImage> first;
        for (int i = 0; i < 120; ++i) {
            w.tickVeld();
            first.append(rgb(view(w)));
        }
        // The pass of three lines ends at tick 362, so 242 more ticks after the 120 recorded land
        // exactly on the restart and its black view.
        ticks(w, restartTick(3) - 120);
        // Starts at 1 because the first tick after the restart matches the second of the first
        // pass; first.at(0) has no counterpart.
        for (int i = 1; i < 120; ++i) {
            w.tickVeld();
            QVERIFY2(rgb(view(w)) == first.at(i), qPrintable(QStringLiteral("tick %1").arg(i + 1)));
        }
    }

    // An empty file is not a missing one: the window opens and keeps scrolling. The formula would
    // give tick 308 for no lines, and 2000 ticks go well beyond it.
    void emptyTextNeverEndsAPass()
    {
        writeHelp(QByteArray());
        HelpWindow w(m_paths);
        ticks(w, 2000);
        QVERIFY(!closeShown(w));
        QVERIFY(timer(w)->isActive());
        QCOMPARE(rgb(view(w)), HelpScroller::gradient());
    }

    void restartWithoutTheFileStopsTheScroll()
    {
        writeLines(2);
        HelpWindow w(m_paths);
        ticks(w, restartTick(2) - 1);
        // Removed one tick before the end of the pass, so the restart is the first to find it
        // gone. The button has to appear all the same, or the stopped window would offer no way
        // out.
        QVERIFY(QFile::remove(helpPath()));
        w.tickVeld();
        QVERIFY(closeShown(w));
        QVERIFY(!timer(w)->isActive());
    }

    void missingFile()
    {
        RecordingDialogs dialogs;
        QVERIFY(!HelpWindow::helpFileAvailable(m_paths));
        QVERIFY(!HelpWindow::checkHelpFile(m_paths, dialogs, nullptr));
        QCOMPARE(dialogs.boxes().size(), 1);
        QCOMPARE(dialogs.boxes().at(0).title, HelpWindow::missingFileTitle());
        QCOMPARE(dialogs.boxes().at(0).text, HelpWindow::missingFileText());
        QVERIFY(dialogs.boxes().at(0).text.contains(QStringLiteral("Help.txt")));

        // Made all the same (the file went between the check and the window):
        // no scroll, and the button to close it.
        HelpWindow w(m_paths);
        QVERIFY(!timer(w)->isActive());
        QVERIFY(closeShown(w));

        writeLines(1);
        // Drops the box recorded for the missing file, so that the empty list below speaks for the
        // second check alone.
        dialogs.clear();
        QVERIFY(HelpWindow::checkHelpFile(m_paths, dialogs, nullptr));
        QVERIFY(dialogs.boxes().isEmpty());
    }

    void sluitenStopsAndAsksToClose()
    {
        writeLines(1);
        HelpWindow w(m_paths);
        QSignalSpy spy(&w, &HelpWindow::closeRequested);
        // Runs up to the restart, as the button is hidden during the first pass.
        ticks(w, restartTick(1));
        w.findChild<QPushButton*>("cmdEinde")->click();
        QCOMPARE(spy.size(), 1);
        QVERIFY(!timer(w)->isActive());
    }

    // Escape and the desktop's close (Alt+F4, the title bar's X) do what
    // Sluiten does, also before Sluiten is shown; the program's own close
    // passes untouched.
    void escapeAndDesktopCloseAskToClose_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("sluitenShown");
        QTest::newRow("Escape, first pass") << "Escape" << false;
        QTest::newRow("Escape, Sluiten shown") << "Escape" << true;
        QTest::newRow("desktop close, first pass") << "desktop" << false;
        QTest::newRow("desktop close, Sluiten shown") << "desktop" << true;
    }

    void escapeAndDesktopCloseAskToClose()
    {
        QFETCH(QString, how);
        QFETCH(bool, sluitenShown);
        writeLines(1);
        HelpWindow w(m_paths);
        // The window has to be shown here, since windowHandle() gives null until the native window
        // exists.
        w.show();
        QSignalSpy spy(&w, &HelpWindow::closeRequested);
        if (sluitenShown)
            ticks(w, restartTick(1));
        if (how == "Escape") {
            QTest::keyClick(&w, Qt::Key_Escape);
        } else {
            // A close event starts out accepted, so finding it not accepted afterwards proves that
            // the window turned it down.
            QCloseEvent event;
            QCoreApplication::sendEvent(w.windowHandle(), &event);  // as the window manager sends it
            QVERIFY(!event.isAccepted());  // the registry closes it
        }
        QCOMPARE(spy.size(), 1);
        QVERIFY(!timer(w)->isActive());
    }

    void enterPressesSluiten_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void enterPressesSluiten()
    {
        QFETCH(int, key);
        writeLines(1);
        HelpWindow w(m_paths);
        w.show();
        w.activateWindow();
        // Keyboard focus exists only in the active window, and this makes it active at once
        // instead of waiting for the window system.
        QApplication::setActiveWindow(&w);
        // Has to come before the Tab key: a hidden button cannot take the focus.
        ticks(w, restartTick(1));
        QSignalSpy spy(&w, &HelpWindow::closeRequested);
        QTest::keyClick(&w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.findChild<QPushButton*>("cmdEinde"));
        // The key goes to the focused button itself, and keypad Enter carries the keypad modifier
        // as it does from a real keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(spy.size(), 1);
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_HelpWindow.moc"

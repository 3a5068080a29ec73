/*
 * Checks how a zoom is read from text, fitted to a screen and applied, mostly with tables of rows.
 * The calculations are called directly in the test process. A zoom has to be settled before
 * QApplication exists, though, so two tests start this same binary again with --zoomed-child.
 * main() hands such a run to zoomedChild(), which settles the zoom, creates the application, shows
 * a window and prints name=value lines for the parent to compare.
 */
#include "ImageBox.h"
#include "Pictures.h"
#include "ScreenZoom.h"
#include "Stage.h"
#include "ZoomOption.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <cstdio>

using namespace kwolte;

// The zoom: what a parent may ask for, the factor that fills a screen, and the
// stage that keeps a zoomed design in the middle of its window.
class TestZoom : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void fitting_data();
    void fitting();
    void zoomFor_data();
    void zoomFor();
    void scaleFactorValue_data();
    void scaleFactorValue();
    void playAreaFits_data();
    void playAreaFits();
    void stageKeepsTopLeftUnlessZoomed_data();
    void stageKeepsTopLeftUnlessZoomed();
    void screenRoom_data();
    void screenRoom();
    void zoomBeforeStart_data();
    void zoomBeforeStart();
    void zoomedPicturesComeFromTheDoubleSizeCopy();

private:
    // Removed together with the test object. The child process is given its path, so the pictures
    // must stay until that child has finished.
    QTemporaryDir m_pictures;
    QString picture(const char* name, int size);
};

// A picture of size x size pixels in the temporary folder.
QString TestZoom::picture(const char* name, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    const QString path = m_pictures.filePath(QString::fromLatin1(name));
    image.save(path);
    return path;
}

void TestZoom::parse_data()
{
    // A row has to fill each column, even those parse() does not look at: the factor is not
    // compared when fit is true, and neither fit nor factor when valid is false.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<double>("factor");
    QTest::newRow("auto") << "auto" << true << true << 1.0;
    QTest::newRow("AUTO, spaced") << " AUTO " << true << true << 1.0;
    QTest::newRow("the design's size") << "1" << true << false << 1.0;
    QTest::newRow("a decimal point") << "2.4" << true << false << 2.4;
    QTest::newRow("a Dutch decimal comma") << "1,5" << true << false << 1.5;
    QTest::newRow("the largest") << "4" << true << false << 4.0;
    QTest::newRow("smaller than the design") << "0.9" << false << false << 0.0;
    QTest::newRow("too large") << "4.5" << false << false << 0.0;
    QTest::newRow("not a number") << "groot" << false << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << false << 0.0;
    QTest::newRow("nan") << "nan" << false << false << 0.0;
    QTest::newRow("empty") << "" << false << false << 0.0;
}

void TestZoom::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto zoom = Zoom::parse(text);
    QCOMPARE(zoom.has_value(), valid);
    // A refused text leaves zoom without a value, so it must not be dereferenced below.
    if (!valid)
        return;
    QTEST(zoom->fit, "fit");
    if (!zoom->fit)
        QTEST(zoom->factor, "factor");
}

void TestZoom::fitting_data()
{
    // The expected factors go in steps of 0.05 and leave room for a title bar. On 1080 pixels 1.85
    // takes 560 x 1.85 = 1036 and leaves 44; 1.9 would take 1064 and leave only 16, which is too
    // little.
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("factor");
    // The height decides on every landscape screen: 560 design pixels below a title bar.
    QTest::newRow("1920x1080 without a panel") << QSize(1920, 1080) << 1.85;
    QTest::newRow("1920x1080 with a 30 px panel") << QSize(1920, 1050) << 1.8;
    QTest::newRow("1366x768 laptop with a panel") << QSize(1366, 728) << 1.2;
    QTest::newRow("2560x1440") << QSize(2560, 1440) << 2.5;
    // The height still decides here: 560 x 3.75 = 2100 leaves 60 pixels, while 3.8 would leave 32.
    // The upper limit of 4 shows in the next row, where the height alone would allow more than 7.
    QTest::newRow("4K is held at the largest zoom") << QSize(3840, 2160) << 3.75;
    QTest::newRow("8K too") << QSize(7680, 4320) << 4.0;
    // 1080 / 800 = 1.35. The width needs no allowance, so it may be used to the last pixel.
    QTest::newRow("a portrait screen: the width decides") << QSize(1080, 1920) << 1.35;
    QTest::newRow("the design's own screen") << QSize(800, 600) << 1.0;
    // The 560 design pixels fit in 576, but not with a title bar on top. The factor does not drop
    // below 1, so the design keeps its size.
    QTest::newRow("a netbook smaller than the design") << QSize(1024, 576) << 1.0;
    QTest::newRow("no screen at all") << QSize(0, 0) << 1.0;
}

void TestZoom::fitting()
{
    QFETCH(QSize, available);
    QFETCH(double, factor);
    QCOMPARE(fittingZoom(available), factor);
    // A factor of 1 is also the answer for screens that are too small or absent, where these two
    // conditions do not hold.
    if (factor > 1) {  // the zoomed play area and a title bar fit
        QVERIFY(DesignPlayArea.width() * factor <= available.width());
        QVERIFY(DesignPlayArea.height() * factor + TitleBarAllowance <= available.height());
    }
}

// A QT_SCALE_FACTOR that is not a finite number above 0 is taken out before Qt reads it.
void TestZoom::zoomFor_data()
{
    // With fit true the asked factor has no say: 1.0 still becomes 1.85 on full HD. With fit false
    // the result is the smaller of what was asked and what fits, so 2.0 on the portrait screen
    // becomes 1.35.
    QTest::addColumn<bool>("fit");
    QTest::addColumn<double>("asked");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("factor");
    QTest::newRow("auto fills the screen") << true << 1.0 << QSize(1920, 1080) << 1.85;
    QTest::newRow("auto on the design's own screen") << true << 1.0 << QSize(800, 600) << 1.0;
    QTest::newRow("a factor that fits is kept") << false << 1.5 << QSize(1920, 1080) << 1.5;
    QTest::newRow("a factor that just fits is kept") << false << 1.85 << QSize(1920, 1080) << 1.85;
    QTest::newRow("2.4 on full HD is lowered") << false << 2.4 << QSize(1920, 1080) << 1.85;
    QTest::newRow("too wide for a portrait screen") << false << 2.0 << QSize(1080, 1920) << 1.35;
    // Lowering stops at 1, even on a screen that cannot hold the design.
    QTest::newRow("the design's size on a small screen") << false << 1.0 << QSize(640, 480) << 1.0;
    QTest::newRow("4 on a small laptop") << false << 4.0 << QSize(1366, 728) << 1.2;
    // QSize() is -1 x -1, an invalid size that stands for an unknown screen. There is nothing to
    // measure against, so the asked factor is not lowered.
    QTest::newRow("an unknown screen takes what was asked") << false << 2.5 << QSize() << 2.5;
}

void TestZoom::zoomFor()
{
    QFETCH(bool, fit);
    QFETCH(double, asked);
    QFETCH(QSize, available);
    QTEST(kwolte::zoomFor(Zoom{fit, asked}, available), "factor");
}

void TestZoom::scaleFactorValue_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<double>("factor");  // 0: not usable
    QTest::newRow("2") << QByteArray("2") << 2.0;
    QTest::newRow("a fraction with spaces") << QByteArray(" 1.5 ") << 1.5;
    QTest::newRow("a small one") << QByteArray("0.25") << 0.25;
    QTest::newRow("0") << QByteArray("0") << 0.0;
    QTest::newRow("negative") << QByteArray("-2") << 0.0;
    QTest::newRow("nan") << QByteArray("nan") << 0.0;
    QTest::newRow("inf") << QByteArray("inf") << 0.0;
    // The largest double is about 1.8e308, so this text has no finite value.
    QTest::newRow("beyond a double") << QByteArray("1e400") << 0.0;
    QTest::newRow("a word") << QByteArray("twee") << 0.0;
    // Zoom::parse() reads "1,5" as 1.5, but here a decimal comma makes the value unusable.
    QTest::newRow("a Dutch comma") << QByteArray("1,5") << 0.0;
}

void TestZoom::scaleFactorValue()
{
    QFETCH(QByteArray, value);
    QFETCH(double, factor);
    // An absent value becomes 0, which can serve as the mark for it because a usable factor is
    // above 0.
    QCOMPARE(kwolte::scaleFactorValue(value).value_or(0.0), factor);
}

// QT_SCALE_FACTOR is undone when the play area (800 x 560) fits on no screen.
void TestZoom::playAreaFits_data()
{
    // Only the play area is measured, without a title bar. That is why 1.9 passes on full HD (560
    // x 1.9 = 1064) although fittingZoom() goes no further than 1.85 there.
    QTest::addColumn<double>("factor");
    QTest::addColumn<QList<QSize>>("screens");
    QTest::addColumn<bool>("fits");
    const QList<QSize> fullHd{QSize(1920, 1080)};
    QTest::newRow("1.9 on full HD") << 1.9 << fullHd << true;
    // About 1.929, which makes the play area exactly 1080 high: touching the edge still counts as
    // fitting.
    QTest::newRow("exactly the height") << 1080.0 / 560 << fullHd << true;
    QTest::newRow("2 on full HD: too high") << 2.0 << fullHd << false;
    QTest::newRow("100") << 100.0 << fullHd << false;
    // 800 x 2 = 1600 is more than 1500, while the height of 1120 would fit. Both directions have
    // to fit on the same screen.
    QTest::newRow("too wide") << 2.0 << QList<QSize>{QSize(1500, 2000)} << false;
    // The area becomes 2400 x 1680: too large for the first screen, but one screen that holds it
    // is enough.
    QTest::newRow("fits on the second screen") << 3.0 << QList<QSize>{QSize(1920, 1080), QSize(3840, 2160)} << true;
}

void TestZoom::playAreaFits()
{
    QFETCH(double, factor);
    QFETCH(QList<QSize>, screens);
    QFETCH(bool, fits);
    QCOMPARE(kwolte::playAreaFits(factor, screens), fits);
}

void TestZoom::stageKeepsTopLeftUnlessZoomed_data()
{
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("design size: top left") << false << QSize(1000, 700) << QPoint(0, 0);
    // Half of what is left over on each side: (1000 - 800) / 2 = 100 and (700 - 560) / 2 = 70.
    QTest::newRow("zoomed: in the middle") << true << QSize(1000, 700) << QPoint(100, 70);
    // Centring would give -50 and -30 here and cut off the top left corner, so the place is held
    // at 0.
    QTest::newRow("zoomed, window too small: top left") << true << QSize(700, 500) << QPoint(0, 0);
}

void TestZoom::stageKeepsTopLeftUnlessZoomed()
{
    QFETCH(bool, centred);
    QFETCH(QSize, window);
    // The flag belongs to the class, not to one stage, so each row sets it before making its
    // stage.
    Stage::setCentred(centred);
    QWidget w;
    auto* stage = new Stage(&w, QSize(800, 560));
    w.resize(window);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QFETCH(QPoint, place);
    QCOMPARE(stage->pos(), place);
    w.resize(window + QSize(40, 20));  // it follows the window
    // Half of the extra 40 x 20 goes to the left and top, hence 20 and 10. Rows that expect 0, 0
    // stay there: the small window grows to 740 x 520, still less than the design.
    QCOMPARE(stage->pos(), place.isNull() ? place : place + QPoint(20, 10));
    Stage::setCentred(false);
}

// What the program reads of the screens before Qt opens them.
void TestZoom::screenRoom_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<int>("screens");
    // KWOLTE_SOURCE_DIR is a string literal, joined with its neighbours at compile time, so the
    // fixture is found whatever the working directory is.
    const QByteArray configured = "offscreen:configfile=" KWOLTE_SOURCE_DIR "/tests/shell/fixtures/screen-1680x1200.json";
    QTest::newRow("offscreen, its own screen") << QByteArray("offscreen") << QSize(800, 600) << 1;
    QTest::newRow("offscreen with a file of screens") << configured << QSize(1680, 1200) << 1;
    // Platforms are separated by semicolons. The first yields no screen, so the answer must come
    // from the second.
    QTest::newRow("offscreen after an X11 that is not there") << "xcb;" + configured << QSize(1680, 1200) << 1;
    QTest::newRow("offscreen with a file that is not there")
        << QByteArray("offscreen:configfile=/nonexistent/screens.json") << QSize() << 0;
    QTest::newRow("Wayland: not known before start") << QByteArray("wayland") << QSize() << 0;
    QTest::newRow("Wayland before X11: what Qt tries first") << QByteArray("wayland;xcb") << QSize() << 0;
}

void TestZoom::screenRoom()
{
    QFETCH(QByteArray, platform);
    // A display that is surely not there: the X11 platform finds no screen.
    const ScreenRoom room = screenRoomBeforeStart(platform, ":4093");
    QTEST(room.available, "available");
    // QTEST compares with a column of exactly the argument's type; the column holds int, so the
    // list's size is converted.
    QTEST(int(room.screens.size()), "screens");
}

// The zoom is handed to Qt before the application object exists, so each row
// starts a copy of this test that zooms itself and says what it became.
void TestZoom::zoomBeforeStart_data()
{
    QTest::addColumn<QString>("zoom");
    QTest::addColumn<QByteArray>("userFactor");  // QT_SCALE_FACTOR as the user set it
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("warning");
    // The test's screen is 1680 by 1200: three times the design would cut off
    // the last grid row, "Juist ?" and the icon bar with the exit icon.
    QTest::newRow("the design's own size") << "1" << QByteArray() << 1.0 << QString();
    QTest::newRow("twice the design") << "2" << QByteArray() << 2.0 << QString();
    // At 3 the play area would be 1680 high on a screen of 1200. At 2.05 it is 1148 and leaves 52
    // pixels; 2.1 would take 1176 and leave 24.
    QTest::newRow("too large for the screen: lowered")
        << "3" << QByteArray() << 2.05 << "zoom 3 past niet op dit scherm (1680x1200); het spel wordt getoond met zoom 2,05";
    QTest::newRow("auto fills the screen") << "auto" << QByteArray() << 2.05 << QString();
    // Only "auto" gives way to a usable QT_SCALE_FACTOR. The two rows after this show that an
    // explicit zoom wins, even an explicit 1.
    QTest::newRow("auto keeps the user's factor") << "auto" << QByteArray("1.5") << 1.5 << QString();
    QTest::newRow("a factor asked replaces the user's") << "2" << QByteArray("1.5") << 2.0 << QString();
    QTest::newRow("the design's size replaces the user's") << "1" << QByteArray("1.5") << 1.0 << QString();
    QTest::newRow("the user's factor too large: auto instead")
        << "auto" << QByteArray("100") << 2.05 << "QT_SCALE_FACTOR=100 wordt genegeerd: zo groot past het speelveld op geen enkel scherm";
    QTest::newRow("the user's factor unusable: auto instead")
        << "auto" << QByteArray("nan") << 2.05 << "QT_SCALE_FACTOR=nan wordt genegeerd: geen eindig getal groter dan 0";
}

void TestZoom::zoomBeforeStart()
{
    QFETCH(QString, zoom);
    QFETCH(QByteArray, userFactor);
    QFETCH(double, factor);
    QFETCH(QString, warning);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A factor set where the tests are run would otherwise reach the rows that mean it to be
    // unset.
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    if (!userFactor.isEmpty())
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(userFactor));
    child.setProcessEnvironment(environment);
    // Starts this same executable; main() recognises the first argument and runs zoomedChild()
    // instead of the tests.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--zoomed-child"), zoom});
    QVERIFY(child.waitForFinished(60000));
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    // Exit code 2 means the zoom text was refused, 3 that the window never appeared. The child's
    // error output is shown with the failure.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(errors));
    QMap<QString, QString> seen;
    // Each line is cut at its first "=" only, so a value may be empty, as "left" is when the user
    // set no factor.
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        seen.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));

    QCOMPARE(seen.value("settled").toDouble(), factor);
    QVERIFY2(qAbs(seen.value("ratio").toDouble() - factor) < 1e-3, qPrintable(seen.value("ratio")));  // Qt keeps it as a float
    // Drawn at the factor's pixels while the design's sizes stay as they are,
    // and never larger than the screen.
    QCOMPARE(seen.value("size"), QStringLiteral("800x560"));
    // At 2.05 this is 1640x1148, the size in screen pixels, while the widget itself still says
    // 800x560.
    QCOMPARE(seen.value("drawn"), QStringLiteral("%1x%2").arg(qRound(800 * factor)).arg(qRound(560 * factor)));
    QVERIFY(qRound(800 * factor) <= 1680 && qRound(560 * factor) <= 1200);
    QCOMPARE(seen.value("centred"), QString(factor == 1.0 ? "0" : "1"));
    // What the game starts (a browser) gets the environment as the user left it.
    QCOMPARE(seen.value("left"), QString::fromLatin1(userFactor));
    // Only the program's own messages start with "kwolte:". Other output, such as Qt's, does not
    // fail a row that expects no warning.
    if (warning.isEmpty())
        QVERIFY2(!errors.contains(QLatin1String("kwolte:")), qPrintable(errors));
    else
        QVERIFY2(errors.contains(QLatin1String("kwolte: ") + warning), qPrintable(errors));
}

void TestZoom::zoomedPicturesComeFromTheDoubleSizeCopy()
{
    // The copy has the same name with "@2x" before the extension, and twice the width and height.
    const QString cell = picture("vak.png", 10);
    const QString sharp = picture("vak@2x.png", 20);
    picture("alleen.png", 10);  // no copy: the design's own picture
    QCOMPARE(sharpestPicture(cell), cell);  // one design pixel is one screen pixel
    QCOMPARE(readSharpestPicture(cell).size(), QSize(10, 10));

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--zoomed-child"), QStringLiteral("2"), m_pictures.path()});
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    // After the name come the file that was chosen, its size in pixels and its size in design
    // pixels. At zoom 2 the copy has 20x20 pixels but still takes up 10x10 in the design.
    QVERIFY2(out.contains(QStringLiteral("vak.png=%1 20x20 10x10\n").arg(sharp)), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("alleen.png=%1 10x10 10x10\n").arg(m_pictures.filePath("alleen.png"))), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("box=10x10\n")), qPrintable(out));
    // No file of this name was made, so reading it must give a null image.
    QVERIFY2(out.contains(QStringLiteral("weg.png=null\n")), qPrintable(out));
}

namespace {

// The copy a zoomBeforeStart row starts: zooms as the program does, then
// shows a window of the play area's size and says what Qt made of it.
int zoomedChild(int argc, char** argv)
{
    // argv[2] exists: main() comes here only with more than two arguments.
    const std::optional<Zoom> zoom = Zoom::parse(QString::fromLocal8Bit(argv[2]));
    if (!zoom)
        return 2;
    // Must come before the QApplication below, because Qt reads the scale factor while that object
    // is constructed.
    const double settled = settleZoom(*zoom, screenRoomBeforeStart(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY")));
    QApplication app(argc, argv);
    // Called once Qt has taken the factor. By the time "left" is printed, QT_SCALE_FACTOR has to
    // be the user's own again, or unset.
    zoomHandedOver();
    QWidget w;
    w.resize(DesignPlayArea);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 3;
    // grab() returns a pixmap in device pixels, so at zoom 2 its size is 1600x1120 for a widget of
    // 800x560.
    const QSize drawn = w.grab().size();
    // For an unset variable constData() points to an empty string, not to null, so it can be
    // printed with %s.
    std::printf("settled=%g\nratio=%g\nsize=%dx%d\ndrawn=%dx%d\ncentred=%d\nleft=%s\n", settled, w.devicePixelRatioF(),
                w.width(), w.height(), drawn.width(), drawn.height(), int(Stage::centred()),
                qgetenv("QT_SCALE_FACTOR").constData());
    if (argc > 3) {
        const QDir folder(QString::fromLocal8Bit(argv[3]));
        for (const char* name : {"vak.png", "alleen.png", "weg.png"}) {
            const QString path = folder.filePath(QString::fromLatin1(name));
            const QImage image = readSharpestPicture(path);
            if (image.isNull()) {
                std::printf("%s=null\n", name);
                continue;
            }
            std::printf("%s=%s %dx%d %gx%g\n", name, qPrintable(sharpestPicture(path)), image.width(), image.height(),
                        image.deviceIndependentSize().width(), image.deviceIndependentSize().height());
        }
        // A picture shown at its own size keeps the design's size.
        ImageBox box;
        // Without stretching the box takes its size from the picture. It must use the design size,
        // 10x10, not the 20x20 pixels of the copy.
        box.setStretch(false);
        box.setPicture(readSharpestPicture(folder.filePath(QStringLiteral("vak.png"))));
        std::printf("box=%dx%d\n", box.width(), box.height());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before the QApplication below: the child has to settle its zoom first and then makes
    // an application object of its own, of which a process may have only one.
    if (argc > 2 && qstrcmp(argv[1], "--zoomed-child") == 0)
        return zoomedChild(argc, argv);
    QApplication app(argc, argv);
    TestZoom test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zoom.moc"

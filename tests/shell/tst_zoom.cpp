#include "ImageBox.h"
#include "Pictures.h"
#include "ScreenZoom.h"
#include "Stage.h"
#include "ZoomOption.h"

#include <QTest>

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
    void theDesignsOwnSizeChangesNothing();
    void aZoomTooLargeForTheScreenIsLowered();
    void fixedZoomScalesEveryWindow();  // from here on the whole test process is zoomed
    void zoomedPicturesComeFromTheDoubleSizeCopy();

private:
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
    if (!valid)
        return;
    QTEST(zoom->fit, "fit");
    if (!zoom->fit)
        QTEST(zoom->factor, "factor");
}

void TestZoom::fitting_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("factor");
    // The height decides on every landscape screen: 560 design pixels below a title bar.
    QTest::newRow("1920x1080 without a panel") << QSize(1920, 1080) << 1.85;
    QTest::newRow("1920x1080 with a 30 px panel") << QSize(1920, 1050) << 1.8;
    QTest::newRow("1366x768 laptop with a panel") << QSize(1366, 728) << 1.2;
    QTest::newRow("2560x1440") << QSize(2560, 1440) << 2.5;
    QTest::newRow("4K is held at the largest zoom") << QSize(3840, 2160) << 3.75;
    QTest::newRow("8K too") << QSize(7680, 4320) << 4.0;
    QTest::newRow("a portrait screen: the width decides") << QSize(1080, 1920) << 1.35;
    QTest::newRow("the design's own screen") << QSize(800, 600) << 1.0;
    QTest::newRow("a netbook smaller than the design") << QSize(1024, 576) << 1.0;
    QTest::newRow("no screen at all") << QSize(0, 0) << 1.0;
}

void TestZoom::fitting()
{
    QFETCH(QSize, available);
    QFETCH(double, factor);
    QCOMPARE(fittingZoom(available), factor);
    if (factor > 1) {  // the zoomed play area and a title bar fit
        QVERIFY(DesignPlayArea.width() * factor <= available.width());
        QVERIFY(DesignPlayArea.height() * factor + TitleBarAllowance <= available.height());
    }
}

// A QT_SCALE_FACTOR that is not a finite number above 0 is taken out before Qt reads it.
void TestZoom::zoomFor_data()
{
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
    QTest::newRow("the design's size on a small screen") << false << 1.0 << QSize(640, 480) << 1.0;
    QTest::newRow("4 on a small laptop") << false << 4.0 << QSize(1366, 728) << 1.2;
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
    QTest::newRow("beyond a double") << QByteArray("1e400") << 0.0;
    QTest::newRow("a word") << QByteArray("twee") << 0.0;
    QTest::newRow("a Dutch comma") << QByteArray("1,5") << 0.0;
}

void TestZoom::scaleFactorValue()
{
    QFETCH(QByteArray, value);
    QFETCH(double, factor);
    QCOMPARE(kwolte::scaleFactorValue(value).value_or(0.0), factor);
}

// QT_SCALE_FACTOR is undone when the play area (800 x 560) fits on no screen.
void TestZoom::playAreaFits_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<QList<QSize>>("screens");
    QTest::addColumn<bool>("fits");
    const QList<QSize> fullHd{QSize(1920, 1080)};
    QTest::newRow("1.9 on full HD") << 1.9 << fullHd << true;
    QTest::newRow("exactly the height") << 1080.0 / 560 << fullHd << true;
    QTest::newRow("2 on full HD: too high") << 2.0 << fullHd << false;
    QTest::newRow("100") << 100.0 << fullHd << false;
    QTest::newRow("too wide") << 2.0 << QList<QSize>{QSize(1500, 2000)} << false;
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
    QTest::newRow("zoomed: in the middle") << true << QSize(1000, 700) << QPoint(100, 70);
    QTest::newRow("zoomed, window too small: top left") << true << QSize(700, 500) << QPoint(0, 0);
}

void TestZoom::stageKeepsTopLeftUnlessZoomed()
{
    QFETCH(bool, centred);
    QFETCH(QSize, window);
    Stage::setCentred(centred);
    QWidget w;
    auto* stage = new Stage(&w, QSize(800, 560));
    w.resize(window);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QFETCH(QPoint, place);
    QCOMPARE(stage->pos(), place);
    w.resize(window + QSize(40, 20));  // it follows the window
    QCOMPARE(stage->pos(), place.isNull() ? place : place + QPoint(20, 10));
    Stage::setCentred(false);
}

void TestZoom::theDesignsOwnSizeChangesNothing()
{
    const QString cell = picture("cel.png", 10);
    picture("cel@2x.png", 20);
    QCOMPARE(sharpestPicture(cell), cell);  // one design pixel is one screen pixel
    QCOMPARE(readSharpestPicture(cell).size(), QSize(10, 10));

    QCOMPARE(applyZoom(Zoom{false, 1}), 1.0);
    QVERIFY(!Stage::centred());
    QCOMPARE(qApp->devicePixelRatio(), 1.0);
}

void TestZoom::aZoomTooLargeForTheScreenIsLowered()
{
    // The test's screen is 1680 by 1200: three times the design would cut off
    // the last grid row, "Juist ?" and the icon bar with the exit icon.
    QCOMPARE(applyZoom(Zoom{false, 3}), 2.05);
    QWidget w;
    w.resize(DesignPlayArea);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(qAbs(w.devicePixelRatioF() - 2.05) < 1e-3);  // Qt keeps it as a float
    const QSize shown = w.grab().size();
    QVERIFY2(shown.width() <= 1680 && shown.height() <= 1200, qPrintable(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())));
}

void TestZoom::fixedZoomScalesEveryWindow()
{
    QCOMPARE(applyZoom(Zoom{false, 2}), 2.0);
    QVERIFY(Stage::centred());
    QWidget w;
    w.resize(100, 50);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.devicePixelRatioF(), 2.0);
    QCOMPARE(w.grab().size(), QSize(200, 100));  // drawn at twice the pixels
    QCOMPARE(w.size(), QSize(100, 50));          // while the design's sizes stay as they are
}

void TestZoom::zoomedPicturesComeFromTheDoubleSizeCopy()
{
    applyZoom(Zoom{false, 2});
    const QString cell = picture("vak.png", 10);
    const QString sharp = picture("vak@2x.png", 20);
    const QString alone = picture("alleen.png", 10);  // no copy: the design's own picture
    QCOMPARE(sharpestPicture(cell), sharp);
    QCOMPARE(sharpestPicture(alone), alone);
    const QImage image = readSharpestPicture(cell);
    QCOMPARE(image.size(), QSize(20, 20));
    QCOMPARE(image.deviceIndependentSize(), QSizeF(10, 10));
    QVERIFY(readSharpestPicture(m_pictures.filePath(QStringLiteral("weg.png"))).isNull());

    // A picture shown at its own size keeps the design's size.
    ImageBox box;
    box.setStretch(false);
    box.setPicture(image);
    QCOMPARE(box.size(), QSize(10, 10));
}

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"

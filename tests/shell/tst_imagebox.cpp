/*
 * Checks the image control by comparing its pixels with those of a plain widget that stretches the
 * same picture while painting. Both get the same picture, border and geometry on equally coloured
 * windows, and each window is grabbed into an image together with its child. The images are
 * compared once after the first paint and again after an optional change. Anything the control
 * wrongly kept from its first paint would show as a difference in the second comparison.
 */
#include "ImageBox.h"

#include <QPainter>
#include <QTest>

using namespace kwolte;

namespace {

// A picture stretched by drawing it straight onto the window: what an image
// control must look like, border, resizing and new pictures included.
class DirectDraw : public QWidget {
public:
    QPixmap picture;
    bool border = false;

    // With no background of its own, the widget leaves the window's colour under the see-through
    // pixels.
    explicit DirectDraw(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QRect inner = rect();
        if (border) {
            p.setPen(QColor(0x40, 0x40, 0x40));
            // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width
            // and height. Taking one off keeps the right and bottom lines inside the widget.
            p.drawRect(inner.adjusted(0, 0, -1, -1));
            // The picture is fitted inside the border, not under it: a bordered control of 267 by
            // 187 leaves 265 by 185 for it.
            inner.adjust(1, 1, -1, -1);
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(inner, picture);
    }
};

// A window-coloured surface with one control on it, as the main window has.
template <class Control>
struct Surface {
    QWidget window;
    // The window is declared first, so it is already built when the control is made as its child;
    // it also deletes the control.
    Control* control = new Control(&window);

    Surface()
    {
        window.resize(300, 300);
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(0x80, 0xC0, 0xFF));
        window.setPalette(pal);
    }
    // One pixel format on both sides leaves only the pixels to differ.
    QImage look() { return window.grab().toImage().convertToFormat(QImage::Format_ARGB32); }
};

// Bright diagonal bands with a see-through corner: every sample of a
// stretch lands on a different blend of neighbours.
QPixmap bands(QSize size, bool seeThrough)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Only the left half is see-through, from fully clear in the top row to nearly solid
            // at the bottom: in a picture 31 high, row 15 gets 255 * 15 / 31 = 123.
            const int alpha = seeThrough && x < size.width() / 2 ? 255 * y / size.height() : 255;
            image.setPixel(x, y, qRgba((x * 37) % 256, (y * 53) % 256, ((x + y) * 11) % 256, alpha));
        }
    }
    return QPixmap::fromImage(image);
}

QPixmap shippedWinter()
{
    return QPixmap(QStringLiteral(KWOLTE_SOURCE_DIR "/data/Beeld/winter1.jpg"));
}

} // namespace

class TestImageBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stretchedLooksAsDrawnDirectly_data();
    void stretchedLooksAsDrawnDirectly();
};

void TestImageBox::stretchedLooksAsDrawnDirectly_data()
{
    QTest::addColumn<QPixmap>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("border");
    // What changes after the first paint: "" nothing, "resize", "picture", "border".
    QTest::addColumn<QString>("then");

    const QPixmap winter = shippedWinter();
    // A photo that cannot be read gives a null pixmap and no error, so it is checked before a row
    // uses it.
    QVERIFY(!winter.isNull());
    QTest::newRow("shipped photo shrunk to the background") << winter << QSize(267, 187) << true << "";
    QTest::newRow("see-through bands enlarged") << bands({23, 31}, true) << QSize(87, 112) << false << "";
    QTest::newRow("bands squeezed one way, stretched the other") << bands({120, 20}, false) << QSize(61, 140) << false << "";
    QTest::newRow("resized after the first paint") << bands({40, 40}, true) << QSize(90, 70) << false << "resize";
    QTest::newRow("new picture after the first paint") << winter << QSize(150, 100) << false << "picture";
    QTest::newRow("border added after the first paint") << bands({50, 30}, false) << QSize(100, 80) << false << "border";
}

void TestImageBox::stretchedLooksAsDrawnDirectly()
{
    QFETCH(QPixmap, picture);
    QFETCH(QSize, size);
    QFETCH(bool, border);
    QFETCH(QString, then);

    Surface<ImageBox> box;
    box.control->setBorder(border);
    box.control->setPicture(picture);
    box.control->setGeometry(QRect(QPoint(13, 17), size));
    Surface<DirectDraw> direct;
    direct.control->border = border;
    direct.control->picture = picture;
    direct.control->setGeometry(QRect(QPoint(13, 17), size));
    // Grabbing is also what causes the first paint, so this comparison must come before the
    // changes below.
    QCOMPARE(box.look(), direct.look());

    if (then == QLatin1String("resize")) {
        // Grows one way and shrinks the other: 90 by 70 becomes 121 by 61.
        box.control->resize(size + QSize(31, -9));
        direct.control->resize(size + QSize(31, -9));
    } else if (then == QLatin1String("picture")) {
        box.control->setPicture(bands({33, 44}, true));
        direct.control->picture = bands({33, 44}, true);
    } else if (then == QLatin1String("border")) {
        box.control->setBorder(true);
        direct.control->border = true;
    }
    QCOMPARE(box.look(), direct.look());
}

QTEST_MAIN(TestImageBox)
#include "tst_imagebox.moc"

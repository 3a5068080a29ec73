#include "ImageBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace kwolte {

ImageBox::ImageBox(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

namespace {

// The smallest rectangle holding every pixel that is not wholly see-through.
QRect drawnPart(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture.rect();
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    int left = argb.width(), right = -1, top = argb.height(), bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool opaque(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return true;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

void ImageBox::setKeepScaled(bool keep)
{
    m_keepScaled = keep;
    shownChanged();
}

void ImageBox::setStack(const QImage& stack)
{
    m_stack = QPixmap::fromImage(stack);
    shownChanged();
    update();
}

// A box is opaque only where it draws all of its place: a kept, stretched,
// opaque picture without a border. Qt then paints nothing beneath it.
void ImageBox::shownChanged()
{
    m_scaled = QPixmap();
    m_shownOpaque = m_keepScaled && !shown().isNull() && opaque(shown().toImage());
    setAttribute(Qt::WA_OpaquePaintEvent, m_shownOpaque && m_stretch && !m_border);
}

// Scaled as a paint scaled it before (smoothly), but once: to whole device
// pixels covering the box, so an opaque box leaves no pixel unpainted.
const QPixmap& ImageBox::scaled(const QSize& size, qreal dpr)
{
    const QSize device(qCeil(size.width() * dpr), qCeil(size.height() * dpr));
    if (m_scaled.size() == device && qFuzzyCompare(m_scaledDpr, dpr))
        return m_scaled;
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPixmap source = shown();
        source.setDevicePixelRatio(1);
        p.drawPixmap(image.rect(), source);
    }
    m_scaled = QPixmap::fromImage(image);
    m_scaledDpr = dpr;
    return m_scaled;
}

void ImageBox::setPicture(const QPixmap& picture)
{
    if (m_onlyDrawnPart)
        m_drawnPart = drawnPart(picture.toImage());
    setShownPicture(picture);
}

void ImageBox::setPicture(const QImage& picture)
{
    if (m_onlyDrawnPart)
        m_drawnPart = drawnPart(picture);
    setShownPicture(QPixmap::fromImage(picture));
}

void ImageBox::setShownPicture(const QPixmap& picture)
{
    m_picture = picture;
    m_stack = QPixmap();
    shownChanged();
    if (!m_stretch && !picture.isNull())
        resize(picture.deviceIndependentSize().toSize());
    fitMask();
    update();
}

// The drawn part on the box, grown by what a smooth stretch spreads around its
// edge (up to one picture pixel) and a pixel more for rounding, so the mask
// never cuts anything the box draws.
void ImageBox::fitMask()
{
    if (!m_onlyDrawnPart)
        return;
    if (m_picture.isNull() || m_drawnPart.isEmpty() || m_border) {  // a border is drawn all round
        clearMask();
        return;
    }
    const QRect inner = rect();
    const QSizeF own = m_picture.deviceIndependentSize();
    const QSizeF on = m_stretch ? QSizeF(inner.size()) : own;
    const qreal sx = on.width() / own.width();
    const qreal sy = on.height() / own.height();
    const qreal dpr = m_picture.devicePixelRatio();
    const QRectF part(m_drawnPart.x() / dpr, m_drawnPart.y() / dpr, m_drawnPart.width() / dpr,
                      m_drawnPart.height() / dpr);
    const int mx = qCeil(sx) + 1;
    const int my = qCeil(sy) + 1;
    const QRect onBox(QPoint(qFloor(inner.left() + part.left() * sx) - mx, qFloor(inner.top() + part.top() * sy) - my),
                      QPoint(qCeil(inner.left() + part.right() * sx) + mx, qCeil(inner.top() + part.bottom() * sy) + my));
    setMask(QRegion(onBox & rect()));
}

void ImageBox::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_scaled = QPixmap();
    fitMask();
}

// A stretched picture is drawn smoothly scaled, clipped to what is repainted:
// the photos are painted again only where something on them changes, so a
// stretched copy of each would cost memory for next to no work saved. The
// snowman's frames are kept scaled instead (setKeepScaled): they are painted
// five times a second, and a smooth scale of each paint woke Qt's thread pool.
void ImageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect inner = rect();
    if (m_border) {
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawRect(inner.adjusted(0, 0, -1, -1));
        inner.adjust(1, 1, -1, -1);
    }
    const QPixmap& picture = shown();
    if (picture.isNull())
        return;
    if (!m_stretch) {
        p.drawPixmap(inner.topLeft(), picture);
        return;
    }
    if (m_keepScaled) {
        // Copied in the device's own pixels: zoomed, the box may start between
        // two of them, and a copy that is not whole pixels is a scale again.
        const QPixmap& copy = scaled(inner.size(), devicePixelRatioF());
        const QPointF at = p.deviceTransform().map(QPointF(inner.topLeft()));
        // What lies between this painter and the device (the zoom, the place
        // in the window), undone: the copy lands on whole device pixels.
        const QTransform between = p.worldTransform().inverted() * p.deviceTransform();
        p.setWorldTransform(QTransform::fromTranslate(qRound(at.x()), qRound(at.y())) * between.inverted());
        p.drawPixmap(QPointF(0, 0), copy);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(inner, picture);
}

void ImageBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ImageBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        if (rect().contains(event->position().toPoint()))
            Q_EMIT clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace kwolte
#include "moc_ImageBox.cpp"

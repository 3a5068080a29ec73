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

} // namespace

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
    m_stretched = QPixmap();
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
    fitMask();
}

void ImageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect inner = rect();
    if (m_border) {
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawRect(inner.adjusted(0, 0, -1, -1));
        inner.adjust(1, 1, -1, -1);
    }
    if (m_picture.isNull())
        return;
    if (!m_stretch) {
        p.drawPixmap(inner.topLeft(), m_picture);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const bool asIs = m_picture.deviceIndependentSize() == QSizeF(inner.size()) && m_picture.devicePixelRatio() == ratio;
    const QTransform toDevice = p.deviceTransform();
    if (!asIs && toDevice.type() <= QTransform::TxScale) {
        drawStretched(p, inner, toDevice);
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(inner, m_picture);
}

// A stretched picture is scaled once, not on every paint: the snowman's ticks
// repaint the background photo beneath it several times a second, and a
// smooth scale of that area each time was most of what the idle window cost.
// The copy is made by the same painter call on the same device pixels (at a
// zoom that is not a whole number the control's edges fall between pixels,
// and the copy keeps that fraction), then laid on them one to one, so the
// screen shows the very pixels a direct draw would.
void ImageBox::drawStretched(QPainter& p, const QRect& inner, const QTransform& toDevice)
{
    const QRectF area = toDevice.mapRect(QRectF(inner));
    const QPoint whole(qFloor(area.left()), qFloor(area.top()));
    const QTransform toCopy = toDevice * QTransform::fromTranslate(-whole.x(), -whole.y());
    if (m_stretched.isNull() || toCopy != m_stretchedBy || inner != m_stretchedOver) {
        m_stretched = QPixmap(qCeil(area.right()) - whole.x() + 1, qCeil(area.bottom()) - whole.y() + 1);
        m_stretched.fill(Qt::transparent);
        QPainter copy(&m_stretched);
        copy.setTransform(toCopy);
        copy.setRenderHint(QPainter::SmoothPixmapTransform);
        copy.drawPixmap(inner, m_picture);
        m_stretchedBy = toCopy;
        m_stretchedOver = inner;
    }
    const QRectF onDevice(QPointF(whole), QSizeF(m_stretched.size()));
    p.drawPixmap(toDevice.inverted().mapRect(onDevice), m_stretched, QRectF(m_stretched.rect()));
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

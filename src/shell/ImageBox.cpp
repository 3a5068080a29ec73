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

// A stretched picture is drawn smoothly scaled on every paint, clipped to what
// is repainted. At rest that is only the part a snowman frame changes (its
// overlays take only the place they draw), so keeping a stretched copy would
// cost the memory of a second photo for next to no work saved.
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
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(inner, m_picture);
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

#include "ImageBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace kwolte {

ImageBox::ImageBox(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageBox::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    m_stretched = QPixmap();
    if (!m_stretch && !picture.isNull())
        resize(picture.size());
    update();
}

void ImageBox::setPicture(const QImage& picture)
{
    setPicture(QPixmap::fromImage(picture));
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
    if (m_stretch && m_picture.size() != inner.size())
        p.drawPixmap(inner.topLeft(), stretched(inner.size()));
    else
        p.drawPixmap(inner.topLeft(), m_picture);
}

// A stretched picture is scaled once per size, not on every paint: the
// snowman's ticks repaint the background picture beneath it several times a
// second, and a smooth scale of that area each time is most of what the idle
// window costs. The cache is drawn by the same painter call onto a clear
// pixmap, so it holds the very pixels a direct draw would.
const QPixmap& ImageBox::stretched(const QSize& size)
{
    const qreal ratio = devicePixelRatioF();
    if (m_stretched.isNull() || m_stretched.deviceIndependentSize() != QSizeF(size)
        || m_stretched.devicePixelRatio() != ratio) {
        m_stretched = QPixmap(size * ratio);
        m_stretched.setDevicePixelRatio(ratio);
        m_stretched.fill(Qt::transparent);
        QPainter p(&m_stretched);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRect(QPoint(), size), m_picture);
    }
    return m_stretched;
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

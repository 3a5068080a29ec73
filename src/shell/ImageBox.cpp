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
    if (!m_stretch && !picture.isNull())
        resize(picture.deviceIndependentSize().toSize());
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
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_stretch);
    if (m_stretch)
        p.drawPixmap(inner, m_picture);
    else
        p.drawPixmap(inner.topLeft(), m_picture);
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

/*
 * Turns a left press followed by a left release inside the label into one clicked() signal.
 */
#include "ClickableLabel.h"

#include <QMouseEvent>

namespace kwolte {

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Dragging off the label before letting go cancels the click.
    if (m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    m_pressed = false;
}

} // namespace kwolte
#include "moc_ClickableLabel.cpp"

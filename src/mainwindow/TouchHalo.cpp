/*
 * Lays one unpainted widget beneath a set of buttons, over the rectangle that encloses their
 * enlarged touch areas. A press that reaches it is mapped to the parent's coordinates, matched to
 * the nearest usable button whose area holds the point, and passed on as a click. The widget's own
 * rectangle is set in grow(), so that must run again when buttons move or change size.
 */
#include "TouchHalo.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QScreen>
#include <QTouchEvent>

#include <cmath>

namespace kwolte {

namespace {
constexpr double TouchMm = 9;
} // namespace

TouchHalo::TouchHalo(const QList<QAbstractButton*>& controls, const QRect& room, QWidget* parent)
    : QWidget(parent), m_controls(controls), m_room(room)
{
    setObjectName(QStringLiteral("touchHalo"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFocusPolicy(Qt::NoFocus);
    // Right under the lowest of the controls, so every one of them lies in front.
    const QObjectList order = parent->children();
    // children() runs from back to front, so the smallest index is the lowest button. The buttons
    // must be children of the same parent, as stackUnder() works among siblings.
    QAbstractButton* lowest = nullptr;
    for (QAbstractButton* c : m_controls)
        if (!lowest || order.indexOf(c) < order.indexOf(lowest))
            lowest = c;
    if (lowest)
        stackUnder(lowest);
    growForScreen();
}

void TouchHalo::growForScreen()
{
    const QScreen* s = screen();
    grow(touchSide(s ? s->physicalDotsPerInchY() : 0, s ? s->devicePixelRatio() : 1));
}

int TouchHalo::touchSide(double logicalDpi, double ratio)
{
    // Written as a negation so that NaN is caught as well.
    if (!(ratio > 0) || !std::isfinite(ratio))
        ratio = 1;
    if (!(logicalDpi >= 20 && logicalDpi <= 2000))
        logicalDpi = 96 / ratio;
    // At 96 dpi 9 mm come to 34.02 pixels, rounded up to 35. The 1e-9 keeps a tiny rounding error
    // above a whole number from adding a pixel.
    return int(std::ceil(TouchMm / 25.4 * logicalDpi - 1e-9));
}

// The + 1 rounds the margin up: for a side of 35 a width of 20 gets 8 on both sides and becomes
// 36, where 7 would leave 34. Clipping to the room can make an area smaller again.
QRect TouchHalo::grown(const QAbstractButton* control) const
{
    const QRect r = control->geometry();
    const int dx = qMax(0, m_side - r.width() + 1) / 2;
    const int dy = qMax(0, m_side - r.height() + 1) / 2;
    return r.adjusted(-dx, -dy, dx, dy) & m_room;
}

void TouchHalo::grow(int side)
{
    m_side = side;
    QRect area;
    bool needed = false;
    for (const QAbstractButton* c : m_controls) {
        area |= grown(c);
        needed = needed || c->width() < side || c->height() < side;
    }
    setGeometry(area);
    // Hidden when no button is smaller than the side, so it then takes no presses.
    setVisible(needed);
}

QAbstractButton* TouchHalo::controlAt(const QPoint& at) const
{
    QAbstractButton* best = nullptr;
    int nearest = 0;
    for (QAbstractButton* c : m_controls) {
        if (!c->isVisible() || !c->isEnabled() || !grown(c).contains(at))
            continue;
        // On equal distance the button earlier in the list wins.
        const int distance = (c->geometry().center() - at).manhattanLength();
        if (!best || distance < nearest) {
            best = c;
            nearest = distance;
        }
    }
    return best;
}

bool TouchHalo::pressAt(const QPoint& local)
{
    QAbstractButton* c = controlAt(mapToParent(local));
    if (c)
        c->click();
    return c != nullptr;
}

bool TouchHalo::event(QEvent* event)
{
    if (event->type() == QEvent::TouchBegin) {
        const auto* touch = static_cast<QTouchEvent*>(event);
        if (!touch->points().isEmpty())
            pressAt(touch->points().first().position().toPoint());
        // Accepted even if no button was hit, so the touch goes no further; a mouse press that
        // hits none is ignored and passes to the parent.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::TouchUpdate || event->type() == QEvent::TouchEnd) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void TouchHalo::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressAt(event->position().toPoint()))
        event->ignore();  // the window's own surface
}

} // namespace kwolte
#include "moc_TouchHalo.cpp"

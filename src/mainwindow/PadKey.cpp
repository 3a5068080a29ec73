/*
 * Runs and paints a key that clicks on the press instead of the release. A touch and a left mouse
 * press both end in strike(), which starts the pressed look and its timer and then clicks. The key
 * comes up once the timer has run out and the finger or button is up; whichever happens last does
 * it through pressLookOver().
 */
#include "PadKey.h"

#include "ControlTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>

namespace kwolte {

namespace {
constexpr int PressLookMs = 120;
const QColor KeyFace(Colours::Yellow);
const QColor KeyPressed(0xE0, 0xB8, 0x00);
const QColor Ink(Colours::Navy);
} // namespace

PadKey::PadKey(const QString& label, Face face, QWidget* parent)
    : QAbstractButton(parent), m_label(label), m_face(face)
{
    setAccessibleName(label);
    setFocusPolicy(Qt::NoFocus);  // the answer box keeps the keyboard
    setAttribute(Qt::WA_AcceptTouchEvents);
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_look.setSingleShot(true);
    m_look.setInterval(PressLookMs);
    connect(&m_look, &QTimer::timeout, this, &PadKey::pressLookOver);
}

// The look is set before click(), because click() runs directly connected handlers before it
// returns. A second strike within the 120 ms restarts the timer.
void PadKey::strike()
{
    m_pressLook = true;
    m_look.start();
    update();
    click();  // what a screen reader's press does too
}

// Lifting after 40 ms finds the timer still running and leaves the key down until 120 ms. Lifting
// after 500 ms finds it stopped: the timeout at 120 ms returned early because of m_held, so the
// release calls this again and the key comes up.
void PadKey::pressLookOver()
{
    m_look.stop();
    if (m_held)
        return;  // it comes up when the finger lifts
    m_pressLook = false;
    update();
}

bool PadKey::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
        m_held = true;
        // A disabled key does not strike but still accepts the touch, which would otherwise pass
        // on to the parent widget.
        if (isEnabled())
            strike();
        event->accept();
        return true;
    case QEvent::TouchUpdate:
        event->accept();
        return true;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        m_held = false;
        if (!m_look.isActive())
            pressLookOver();
        event->accept();
        return true;
    default:
        return QAbstractButton::event(event);
    }
}

// The base handler is not called: it would put the button down and click a second time at the
// release. Qt's default double-click handler calls this one too, so the second of two quick
// presses also strikes.
void PadKey::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_held = true;
    strike();
}

void PadKey::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_held = false;
    if (!m_look.isActive())
        pressLookOver();
}

void PadKey::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const qreal border = qMax<qreal>(2, side / 24);
    const qreal drop = m_pressLook ? 0 : qMax<qreal>(2, side / 16);  // the key's edge below it
    // On a 48 by 48 key border is 2 and drop is 3. Raised, the face spans 1 to 44 from top to
    // bottom and its edge reaches 47; pressed, drop is 0 and the face spans 3 to 47, so it seems
    // to sink.
    const QRectF key = QRectF(rect()).adjusted(border / 2, border / 2 + (m_pressLook ? drop + 2 : 0),
                                               -border / 2, -border / 2 - drop);
    const qreal round = side / 6;
    // Painted first, so the face covers all of it but the strip of height drop at the bottom.
    if (!m_pressLook) {
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        p.drawRoundedRect(key.translated(0, drop), round, round);
    }
    p.setPen(QPen(Ink, border));
    p.setBrush(m_pressLook ? KeyPressed : KeyFace);
    p.drawRoundedRect(key, round, round);

    const QPointF c = key.center();
    const qreal s = key.height();
    QPen line(Ink, qMax<qreal>(3, s / 11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (m_face) {
    case Face::Text: {
        QFont f(QStringLiteral("Arial"));
        f.setBold(true);
        f.setPixelSize(qRound(s * 0.56));
        p.setFont(f);
        p.setPen(Ink);
        p.drawText(key, Qt::AlignCenter, m_label);
        break;
    }
    case Face::Check: {
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        QPainterPath tick;
        tick.moveTo(c + QPointF(-0.26 * s, 0.02 * s));
        tick.lineTo(c + QPointF(-0.08 * s, 0.2 * s));
        tick.lineTo(c + QPointF(0.26 * s, -0.2 * s));
        p.drawPath(tick);
        break;
    }
    case Face::Backspace: {
        // An arrow-shaped key with a cross in it, pointing the way the text goes.
        p.setPen(QPen(Ink, qMax<qreal>(2, s / 18), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const qreal w = 0.30 * s, h = 0.18 * s;
        QPainterPath shape;
        // The tip lies h to the left of the corners and h from them in height, which gives 45
        // degree slopes. The cross sits 0.6 h right of the centre to balance the tip.
        shape.moveTo(c + QPointF(-w, 0));
        shape.lineTo(c + QPointF(-w + h, -h));
        shape.lineTo(c + QPointF(w, -h));
        shape.lineTo(c + QPointF(w, h));
        shape.lineTo(c + QPointF(-w + h, h));
        shape.closeSubpath();
        p.drawPath(shape);
        const QPointF x = c + QPointF(h * 0.6, 0);
        const qreal a = h * 0.5;
        p.drawLine(x + QPointF(-a, -a), x + QPointF(a, a));
        p.drawLine(x + QPointF(-a, a), x + QPointF(a, -a));
        break;
    }
    }
}

} // namespace kwolte
#include "moc_PadKey.cpp"

#include "CellDots.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QTouchEvent>

#include <algorithm>

namespace kwolte {

namespace {
const QColor Dot(0x30, 0x80, 0xE0);
const QString Counted = QStringLiteral("geteld");
} // namespace

CellDots::CellDots(const QList<QLabel*>& cells, QWidget* parent)
    : QWidget(parent), m_cells(cells), m_dotted(cells.size(), false)
{
    setObjectName(QStringLiteral("cellDots"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    QRect area;
    for (QLabel* cell : m_cells) {
        area |= cell->geometry();
        cell->setAttribute(Qt::WA_AcceptTouchEvents);
        cell->setContextMenuPolicy(Qt::PreventContextMenu);
        cell->setTextInteractionFlags(Qt::NoTextInteraction);  // a long press selects nothing
        cell->installEventFilter(this);
    }
    setGeometry(area);
}

void CellDots::clear()
{
    m_pressed = -1;
    for (int i = 0; i < m_cells.size(); ++i) {
        if (m_dotted[i])
            m_cells[i]->setAccessibleDescription(QString());
        m_dotted[i] = false;
    }
    update();
}

void CellDots::toggle(int cell)
{
    m_dotted[cell] = !m_dotted[cell];
    m_cells[cell]->setAccessibleDescription(m_dotted[cell] ? Counted : QString());
    update(m_cells[cell]->geometry().translated(-pos()));
}

void CellDots::press(int cell)
{
    toggle(cell);
    m_pressed = cell;
}

// Out of the cell it went down on: a swipe, not a tap.
void CellDots::move(int cell, const QPointF& at)
{
    if (m_pressed == cell && !QRectF(m_cells[cell]->rect()).contains(at)) {
        toggle(cell);
        m_pressed = -1;
    }
}

void CellDots::release() { m_pressed = -1; }

bool CellDots::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as objects: a cell being destroyed is a QLabel no more when it
    // tells its filters, and a cast to one would be undefined.
    const auto found = std::find(m_cells.cbegin(), m_cells.cend(), watched);
    const int cell = found == m_cells.cend() ? -1 : int(found - m_cells.cbegin());
    if (cell < 0)
        return false;
    switch (event->type()) {
    case QEvent::TouchBegin: {
        auto* touch = static_cast<QTouchEvent*>(event);
        if (touch->points().size() == 1)
            press(cell);
        event->accept();
        return true;
    }
    case QEvent::TouchUpdate: {
        auto* touch = static_cast<QTouchEvent*>(event);
        if (!touch->points().isEmpty())
            move(cell, touch->points().first().position());
        event->accept();
        return true;
    }
    case QEvent::TouchEnd:
        release();
        event->accept();
        return true;
    case QEvent::TouchCancel:
        move(cell, QPointF(-1, -1));  // taken over by the system: as if it never was
        return true;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            press(cell);
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
            move(cell, mouse->position());
        return false;
    }
    case QEvent::MouseButtonRelease:
        release();
        return false;
    case QEvent::MouseButtonDblClick:
        // The second click of a quick pair takes the dot away again, as a
        // second tap does.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            press(cell);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// A soft round dot in the middle of the cell, light enough that the symbol
// under it stays easy to read.
void CellDots::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_cells.size(); ++i) {
        if (!m_dotted[i] || !m_cells[i]->isVisible())
            continue;
        const QRectF r = QRectF(m_cells[i]->geometry().translated(-pos()));
        const qreal radius = qMin(r.width(), r.height()) * 0.40;
        QRadialGradient fill(r.center(), radius);
        QColor inner = Dot, outer = Dot;
        inner.setAlpha(70);
        outer.setAlpha(120);
        fill.setColorAt(0, inner);
        fill.setColorAt(0.8, inner);
        fill.setColorAt(1, outer);
        p.setPen(QPen(QColor(0x20, 0x60, 0xC0, 170), 2));
        p.setBrush(fill);
        p.drawEllipse(r.center(), radius, radius);
    }
}

} // namespace kwolte
#include "moc_CellDots.cpp"

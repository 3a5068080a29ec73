/*
 * Frames cells by painting over them: mark() stores their rectangles and fits the layer around
 * them, paintEvent() draws them, and clear() forgets them and hides the layer.
 */
#include "CellMarks.h"

#include <QPainter>

namespace kwolte {

namespace {
constexpr int Thickness = 5;
const QColor Orange(0xFF, 0x80, 0x00);
const QColor Outline(0x80, 0x30, 0x00);
} // namespace

CellMarks::CellMarks(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cellMarks"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void CellMarks::mark(const QList<QRect>& cells)
{
    m_cells = cells;
    QRect area;
    for (const QRect& r : cells)
        area |= r.adjusted(-Thickness, -Thickness, Thickness, Thickness);
    setGeometry(area);
    setVisible(!cells.isEmpty());
    update();
}

void CellMarks::clear()
{
    m_cells.clear();
    hide();
}

void CellMarks::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (const QRect& cell : m_cells) {
        // From the parent's coordinates to the layer's own: a lone cell at x 100 puts the layer at
        // 95, so its frame is drawn from 3.
        const QRectF r = QRectF(cell.translated(-pos())).adjusted(-2, -2, 2, 2);
        // Drawn first and 2 wider, so 1 pixel of outline shows on each side of the orange.
        p.setPen(QPen(Outline, Thickness + 2));
        p.drawRoundedRect(r, 4, 4);
        p.setPen(QPen(Orange, Thickness));
        p.drawRoundedRect(r, 4, 4);
    }
}

} // namespace kwolte
#include "moc_CellMarks.cpp"

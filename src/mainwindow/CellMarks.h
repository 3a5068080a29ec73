#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

namespace kwolte {

// A see-through layer over the grid that draws a thick orange frame around
// some cells: after a wrong answer it shows where the symbols were. A frame is a
// shape as well as a colour, so children who do not tell orange from yellow
// still see it. Clicks pass through to the cells below. Where it lies among
// its siblings is its owner's choice.
class CellMarks : public QWidget {
    Q_OBJECT
public:
    explicit CellMarks(QWidget* parent);

    // Frames the given rectangles (in the parent's coordinates) and shows the layer.
    void mark(const QList<QRect>& cells);
    void clear();
    const QList<QRect>& marked() const { return m_cells; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QRect> m_cells;
};

} // namespace kwolte

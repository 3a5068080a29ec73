#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace kwolte {

// Counting with a finger: a tap or click on a cell puts a soft round dot on
// it, a second one takes it away. The dots are only the child's help: the
// count is never judged from them and they all go with the next exercise.
// A cell answers the moment it is touched; a finger that slides out of the
// cell it touched (a swipe over the grid) takes that dot back, and the cells
// it crosses get none. A screen reader hears "geteld" on a dotted cell.
//
// The layer itself lets every click through to the cells below it and only
// paints; where it lies among its siblings is its owner's choice (under the
// marks after a wrong answer).
class CellDots : public QWidget {
    Q_OBJECT
public:
    CellDots(const QList<QLabel*>& cells, QWidget* parent);

    void clear();
    bool isDotted(int cell) const { return m_dotted.value(cell); }
    int count() const { return int(m_dotted.count(true)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle(int cell);
    void press(int cell);
    void move(int cell, const QPointF& at);
    void release();

    QList<QLabel*> m_cells;
    QList<bool> m_dotted;
    int m_pressed = -1;  // the cell a finger or the mouse is down on
};

} // namespace kwolte

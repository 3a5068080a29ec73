#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

class QAbstractButton;

namespace kwolte {

// An invisible margin around small controls, so a child's finger that lands a
// little beside one still presses it. Every control's touch area grows,
// centred on it, to a side of at least 9 mm on the screen; where two grown
// areas meet, the control nearer to the finger wins. Nothing of it is drawn:
// the design's controls keep their places and sizes. The layer lies under the
// controls (its owner stacks it) and within `room`.
class TouchHalo : public QWidget {
    Q_OBJECT
public:
    TouchHalo(const QList<QAbstractButton*>& controls, const QRect& room, QWidget* parent);

    // The least side of a touch area in logical pixels: 9 mm of the screen's
    // glass (logicalDpi: logical pixels per inch, zoom included; unknown or
    // nonsense: a 96 dpi screen). ratio: the screen's pixels per logical pixel.
    static int touchSide(double logicalDpi, double ratio);
    // Grows every touch area to `side` (no growth where a control is that large).
    void grow(int side);
    // The same for the screen the layer is on.
    void growForScreen();
    // The control a press at that point (in the parent's coordinates) is for.
    QAbstractButton* controlAt(const QPoint& at) const;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool pressAt(const QPoint& local);
    QRect grown(const QAbstractButton* control) const;

    QList<QAbstractButton*> m_controls;
    QRect m_room;
    int m_side = 0;
};

} // namespace kwolte

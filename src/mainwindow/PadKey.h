#pragma once

#include <QAbstractButton>
#include <QTimer>

namespace kwolte {

// One key of the number pad. It acts the moment it is touched or pressed,
// not when it is let go: a young child's finger often slides off before it
// lifts. A touch arrives as a touch (no mouse event is made from it), and the
// key looks pressed for a short while even after the quickest tap. It draws
// its face to its own size, so it carries no caption of the design's kind:
// its label is what a screen reader says.
class PadKey : public QAbstractButton {
    Q_OBJECT
public:
    enum class Face { Text, Backspace, Check };
    PadKey(const QString& label, Face face, QWidget* parent);

    const QString& label() const { return m_label; }

    // The handler of the press look's timer: the key comes up again.
    void pressLookOver();
    bool looksPressed() const { return m_pressLook; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void strike();

    QString m_label;
    Face m_face;
    bool m_pressLook = false;
    bool m_held = false;
    QTimer m_look;
};

} // namespace kwolte

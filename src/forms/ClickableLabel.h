#pragma once

#include <QLabel>

namespace kwolte {

// A label the player can click, such as a link.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

public Q_SLOTS:
    // What a click does, for those who press it otherwise (a screen reader).
    void click() { Q_EMIT clicked(); }

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace kwolte

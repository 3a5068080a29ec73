#pragma once

#include <QLabel>
#include <QPixmap>

namespace kwolte {

// An image control: shows a picture stretched to its size (or at the picture's
// own size), reports clicks and carries a text tag.
class ImageBox : public QLabel {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    void setStretch(bool stretch) { m_stretch = stretch; shownChanged(); fitMask(); update(); }
    void setBorder(bool border) { m_border = border; shownChanged(); fitMask(); update(); }
    // A picture that is see-through around a small drawn part (an overlay of
    // an animation) takes only that part's place: showing or hiding the box
    // then repaints that part alone, and a click beside it reaches whatever
    // lies beneath. Set it before the picture.
    void setOnlyDrawnPart(bool only) { m_onlyDrawnPart = only; }
    void setPicture(const QPixmap& picture);
    void setPicture(const QImage& picture);
    const QPixmap& picture() const { return m_picture; }

    // Keeps the stretched picture scaled to the size shown, so a repaint only
    // copies it: for pictures repainted several times a second (the snowman's
    // frames). An opaque one is then painted opaquely, and nothing beneath the
    // box is painted again when it changes.
    void setKeepScaled(bool keep);
    // What the box shows in place of its picture, which still gives the part
    // it takes (see setOnlyDrawnPart): an animation's overlay shows the whole
    // stack of frames up to it, opaque where the stack is, so showing it
    // paints this one box and nothing beneath. Set it after the picture.
    void setStack(const QImage& stack);

    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setShownPicture(const QPixmap& picture);
    void fitMask();
    const QPixmap& shown() const { return m_stack.isNull() ? m_picture : m_stack; }
    void shownChanged();
    const QPixmap& scaled(const QSize& size, qreal dpr);

    QPixmap m_picture;
    QPixmap m_stack;
    QPixmap m_scaled;  // what is shown, in device pixels at the size shown, when kept
    qreal m_scaledDpr = 0;
    bool m_keepScaled = false;
    bool m_shownOpaque = false;
    QRect m_drawnPart;  // of m_picture, in its own pixels; kept only with m_onlyDrawnPart
    QString m_tag;
    bool m_stretch = true;
    bool m_border = false;
    bool m_pressed = false;
    bool m_onlyDrawnPart = false;
};

} // namespace kwolte

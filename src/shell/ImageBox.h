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

    void setStretch(bool stretch) { m_stretch = stretch; fitMask(); update(); }
    void setBorder(bool border) { m_border = border; fitMask(); update(); }
    // A picture that is see-through around a small drawn part (an overlay of
    // an animation) takes only that part's place: showing or hiding the box
    // then repaints that part alone, and a click beside it reaches whatever
    // lies beneath. Set it before the picture.
    void setOnlyDrawnPart(bool only) { m_onlyDrawnPart = only; }
    void setPicture(const QPixmap& picture);
    void setPicture(const QImage& picture);
    const QPixmap& picture() const { return m_picture; }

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

    QPixmap m_picture;
    QRect m_drawnPart;  // of m_picture, in its own pixels; kept only with m_onlyDrawnPart
    QString m_tag;
    bool m_stretch = true;
    bool m_border = false;
    bool m_pressed = false;
    bool m_onlyDrawnPart = false;
};

} // namespace kwolte

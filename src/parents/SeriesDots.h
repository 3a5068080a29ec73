#pragma once

#include "ClassReader.h"

#include <QWidget>

namespace kwolte {

// A child's recent series as dots, oldest on the left: the fuller and greener
// a dot, the more of its exercises were right; a series left half-way is a
// ring. The same words are the tooltip and what a screen reader says.
class SeriesDots : public QWidget {
    Q_OBJECT
public:
    explicit SeriesDots(const QList<SeriesDot>& dots, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The width `count` dots take.
    static int widthFor(int count);
    static QColor colourOf(const SeriesDot& dot);
    static QString words(const QList<SeriesDot>& dots);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<SeriesDot> m_dots;
};

} // namespace kwolte

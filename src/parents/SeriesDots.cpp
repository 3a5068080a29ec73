/*
 * Paints a row of dots, one per series, coloured by the share of right answers and hollow when the
 * series was not finished. The constructor puts the same facts in words, as tooltip and as
 * accessible name. The size asked for and the painting use the same diameter and gap, so the row
 * fits the width that widthFor gives.
 */
#include "SeriesDots.h"

#include "ChildSummary.h"

#include <QLocale>
#include <QPainter>

namespace kwolte {

namespace {

constexpr int Diameter = 14;
constexpr int Gap = 5;

} // namespace

SeriesDots::SeriesDots(const QList<SeriesDot>& dots, QWidget* parent) : QWidget(parent), m_dots(dots)
{
    const QString said = words(dots);
    setToolTip(said);
    setAccessibleName(said);
}

int SeriesDots::widthFor(int count)
{
    // Three dots need 3 * 19 + 5 = 62. An empty row keeps the room of one dot, 24.
    return qMax(1, count) * (Diameter + Gap) + Gap;
}

QSize SeriesDots::sizeHint() const
{
    return {widthFor(int(m_dots.size())), Diameter + 2 * Gap};
}

// Three steps a child's teacher tells apart at a glance, also without colour
// vision (they differ in lightness too).
QColor SeriesDots::colourOf(const SeriesDot& dot)
{
    // A series without exercises counts as 0, which avoids dividing by zero and makes it red. 8 of
    // 10 is just enough for green, 5 of 10 for amber.
    const double share = dot.exercises == 0 ? 0 : double(dot.right) / dot.exercises;
    if (share >= 0.8)
        return QColor(0x1a, 0x98, 0x50);  // dark green
    if (share >= 0.5)
        return QColor(0xfe, 0xc4, 0x4f);  // light amber
    return QColor(0xd7, 0x30, 0x27);      // red
}

QString SeriesDots::words(const QList<SeriesDot>& dots)
{
    QStringList parts;
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    for (const SeriesDot& d : dots) {
        QString part = QStringLiteral("%1: %2 van %3 juist")
                           .arg(dutch.toString(d.startedAt.toLocalTime(), QStringLiteral("d MMM HH:mm")))
                           .arg(d.right)
                           .arg(d.exercises);
        if (d.exercises < ChildSummary::SeriesLength)
            part += QStringLiteral(" (niet afgemaakt)");
        parts << part;
    }
    return parts.join(QStringLiteral("; "));
}

void SeriesDots::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int top = (height() - Diameter) / 2;
    for (int i = 0; i < m_dots.size(); ++i) {
        // Drawn one pixel inside the dot's own square, so that the 1.5 wide outline stays within
        // it.
        const QRectF place(Gap + i * (Diameter + Gap) + 1, top + 1, Diameter - 2, Diameter - 2);
        const QColor colour = colourOf(m_dots[i]);
        p.setPen(QPen(colour.darker(130), 1.5));
        // Without a filling only the outline shows the colour of an unfinished series.
        p.setBrush(m_dots[i].exercises < ChildSummary::SeriesLength ? Qt::NoBrush : QBrush(colour));
        p.drawEllipse(place);
    }
}

} // namespace kwolte
#include "moc_SeriesDots.cpp"

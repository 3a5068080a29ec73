#include "AppIcon.h"

#include "Painting.h"

#include <QFont>
#include <QLinearGradient>

namespace kwolte::picturegen {

namespace {

constexpr qreal Units = 256;  // everything is drawn on a 256 grid, then scaled

// A pen width in grid units that stays at least `pixels` wide at this size.
qreal atLeast(qreal units, qreal pixels, int size) { return qMax(units, pixels * Units / size); }

QPainterPath letterK()
{
    QFont font("Liberation Sans");
    font.setBold(true);
    font.setPixelSize(196);
    QPainterPath path;
    path.addText(0, 0, font, "K");
    const QRectF box = path.boundingRect();
    QTransform t;
    t.translate(128, 134);
    t.rotate(-6);  // it bounces, as the logo's letters do
    t.translate(-box.center().x(), -box.center().y());
    return t.map(path);
}

void yellowCells(QPainter& p, int size)
{
    // The game's grid: three by three yellow cells.
    const qreal left = 38, top = 38, step = 60, cell = 54;
    const QColor yellow = rgb(0xffee58);
    const QColor edge = rgb(0xf9a825);
    p.setPen(size >= 32 ? QPen(edge, atLeast(3, 0.6, size)) : QPen(Qt::NoPen));
    p.setBrush(yellow);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRoundedRect(QRectF(left + col * step, top + row * step, cell, cell), 8, 8);
}

} // namespace

QList<int> appIconSizes() { return {16, 32, 48, 64, 128, 256}; }

QImage appIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / Units, size / Units);

    // The card, as the logo's: white to ice blue in a bright blue frame.
    const qreal border = atLeast(10, 1.2, size);
    const QRectF card(4 + border / 2, 4 + border / 2, Units - 8 - border, Units - 8 - border);
    if (size >= 48) {
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0x0d3c74, 60));
        p.drawRoundedRect(card.translated(0, 4), 48, 48);
    }
    QLinearGradient bg(card.topLeft(), card.bottomLeft());
    bg.setColorAt(0, rgb(0xffffff));
    bg.setColorAt(1, rgb(0xdff1ff));
    p.setPen(QPen(rgb(0x1e88e5), border));
    p.setBrush(bg);
    p.drawRoundedRect(card, 48, 48);

    if (size >= 32) {
        yellowCells(p, size);
    } else {
        // Too small for a grid: one yellow field.
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0xffee58));
        p.drawRoundedRect(card.adjusted(border, border, -border, -border), 30, 30);
    }

    // The letter: shadow, white rim, then the red fill with its darker edge.
    const QPainterPath k = letterK();
    const QColor red = rgb(0xe53935);
    if (size >= 32) {
        p.setPen(QPen(rgb(0x0d3c74, 90), 26, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(k.translated(5, 7));
        p.setPen(QPen(rgb(0xffffff), 18, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(k);
    }
    QLinearGradient fill(0, k.boundingRect().top(), 0, k.boundingRect().bottom());
    fill.setColorAt(0, red.lighter(125));
    fill.setColorAt(1, red.darker(110));
    p.setPen(QPen(red.darker(150), atLeast(4, 0.7, size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(k);

    // A little star of wonder, as on the logo, where there is room for it.
    if (size >= 48) {
        const QPointF s(206, 50);
        p.setPen(QPen(rgb(0xffb300), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(s - QPointF(17, 0), s + QPointF(17, 0));
        p.drawLine(s - QPointF(0, 17), s + QPointF(0, 17));
    }
    return image;
}

} // namespace kwolte::picturegen

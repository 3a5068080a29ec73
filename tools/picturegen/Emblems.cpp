/*
 * Paints the small pictures of the windows in code, each on a transparent image of its design size
 * times scale. The drawing functions set up the image, antialiasing and designScale() first and
 * then work in design units, so one set of numbers serves all scales. icon() picks a helper by
 * name, which lays down badge() and then a white figure through whiteShape(). Overlapping parts
 * are merged into one path before that, because the shadow follows every outline it is given.
 * Later strokes cover earlier ones, so the drawing order is part of the picture.
 */
#include "Emblems.h"

#include "Painting.h"

#include <QFont>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace kwolte::picturegen {

namespace {

QImage transparentImage(int width, int height, int scale)
{
    // A new QImage holds undefined pixels, so the fill is what makes the background clear. Width
    // and height are design units: a 42 by 42 icon at scale 2 gets 84 by 84 pixels.
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QPainterPath textPath(const QString& text, const QFont& font, QPointF centre)
{
    QPainterPath path;
    // addText starts at the baseline, so the path is then moved by its real outline: the middle of
    // the ink lands on centre, whatever space the font leaves round the glyphs.
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    return path.translated(centre - box.center());
}

// Round badge behind every icon, so the six read as one family.
void badge(QPainter& p, const QColor& colour)
{
    // The disc fits the icon's 42 units: 21 - 18.5 gives 2.5 at the left and 21 + 18.5 gives 39.5
    // at the right. The shadow goes first, shifted down and right, so that the disc covers all but
    // its rim.
    const QPointF c(21, 20.5);
    glow(p, c + QPointF(0.8, 1.8), 20.5, rgb(0x000000, 90));
    QRadialGradient g(c - QPointF(6, 7), 26);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(0.55, colour);
    g.setColorAt(1, colour.darker(140));
    p.setPen(QPen(colour.darker(170), 1.2));
    p.setBrush(g);
    p.drawEllipse(c, 18.5, 18.5);
    // A glossy highlight on the upper half.
    QPainterPath shine;
    // The ellipse runs from y 4 to 17 and the gradient covers the same span, so the white has
    // faded out at the lower edge and leaves no line there.
    shine.addEllipse(QRectF(c.x() - 12, c.y() - 16.5, 24, 13));
    QLinearGradient sg(0, c.y() - 16.5, 0, c.y() - 3.5);
    sg.setColorAt(0, rgb(0xffffff, 150));
    sg.setColorAt(1, rgb(0xffffff, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sg);
    p.drawPath(shine);
}

// Strokes the outline in thin black as a shadow, then fills the shape over it. The stroke sticks
// out 1.1 all round; the shift turns that into 0.5 at the left, 1.7 at the right, 0.1 above and
// 2.1 below. The painter is left with a white brush and no pen.
void whiteShape(QPainter& p, const QPainterPath& path)
{
    p.setPen(QPen(rgb(0x000000, 70), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path.translated(0.6, 1.0));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xffffff));
    p.drawPath(path);
}

// head is the middle of the note's head, and the stem rises from its right side. With size 16 the
// stem is 16.8 high. Head, stem and flag overlap, so the winding rule and simplified() turn them
// into one outline without gaps.
QPainterPath note(QPointF head, qreal size, bool flag)
{
    QPainterPath path;
    QPainterPath blob;
    blob.addEllipse(QPointF(0, 0), size * 0.36, size * 0.26);
    QTransform t;
    // QTransform applies the last call first: the blob is turned about its own middle and only
    // then moved to head. Swapped, it would swing round the icon's corner.
    t.translate(head.x(), head.y());
    t.rotate(-22);
    path.addPath(t.map(blob));
    path.addRect(QRectF(head.x() + size * 0.22, head.y() - size * 1.05, size * 0.12, size * 1.05));
    if (flag) {
        QPainterPath f;
        const QPointF top(head.x() + size * 0.34, head.y() - size * 1.05);
        f.moveTo(top);
        f.cubicTo(top + QPointF(size * 0.05, size * 0.3), top + QPointF(size * 0.5, size * 0.35),
                  top + QPointF(size * 0.35, size * 0.8));
        f.cubicTo(top + QPointF(size * 0.4, size * 0.45), top + QPointF(size * 0.1, size * 0.4),
                  top + QPointF(0, size * 0.35));
        f.closeSubpath();
        path.addPath(f);
    }
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
}

void drawInfo(QPainter& p)
{
    badge(p, rgb(0x1e88e5));
    QPainterPath i;
    // Dot, stem, top serif and foot of the letter. Serif and foot overlap the stem, so they are
    // merged before the shadow is drawn; otherwise the hidden edges would cast one too.
    i.addEllipse(QPointF(21, 11.5), 3.2, 3.2);
    i.addRoundedRect(QRectF(18.2, 16.5, 5.6, 15), 2.2, 2.2);
    i.addRoundedRect(QRectF(15.5, 16.5, 6, 3), 1.2, 1.2);
    i.addRoundedRect(QRectF(15.5, 28.8, 11, 3), 1.2, 1.2);
    i.setFillRule(Qt::WindingFill);
    whiteShape(p, i.simplified());
}

void drawMusic(QPainter& p)
{
    badge(p, rgb(0x8e24aa));
    whiteShape(p, note(QPointF(16, 27), 16, true));
    // The on/off sign in a small yellow button: this icon switches the music.
    const QPointF c(30.5, 29.5);
    p.setPen(QPen(rgb(0x6a1b9a), 1.2));
    p.setBrush(rgb(0xffd600));
    p.drawEllipse(c, 7.2, 7.2);
    p.setPen(QPen(rgb(0x4a148c), 1.7, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. From 120 the arc
    // runs 300 degrees to 420, which is 60, so the gap from 60 to 120 lies at the top, where the
    // next line stands.
    p.drawArc(QRectF(c.x() - 4, c.y() - 4, 8, 8), 120 * 16, 300 * 16);
    p.drawLine(c + QPointF(0, -4.8), c + QPointF(0, -0.6));
}

void drawMusicChoice(QPainter& p)
{
    badge(p, rgb(0xfb8c00));
    // Two notes joined by a beam, and a short list to choose from.
    QPainterPath notes;
    notes.addPath(note(QPointF(10.5, 27), 12, false));
    notes.addPath(note(QPointF(18.5, 25), 12, false));
    QPainterPath beam;
    // The beam fits the two stems: at size 12 the first starts at x 13.14 with its top at 27 -
    // 12.6 = 14.4, the second ends at 22.58 with its top at 12.4. Moving or resizing a note means
    // new numbers here.
    beam.moveTo(13.1, 14.4);
    beam.lineTo(22.6, 12.4);
    beam.lineTo(22.6, 15.4);
    beam.lineTo(13.1, 17.4);
    beam.closeSubpath();
    notes.addPath(beam);
    notes.setFillRule(Qt::WindingFill);
    whiteShape(p, notes.simplified());
    QPainterPath list;
    for (int i = 0; i < 3; ++i) {
        // Rows at 14, 20 and 26. Dot and bar do not touch, so this path needs no merging.
        const qreal y = 14 + i * 6;
        list.addEllipse(QPointF(27.5, y), 1.6, 1.6);
        list.addRoundedRect(QRectF(30.5, y - 1.3, 6.5, 2.6), 1.2, 1.2);
    }
    whiteShape(p, list);
}

void drawHelp(QPainter& p)
{
    badge(p, rgb(0x43a047));
    QFont font("Liberation Sans");
    font.setBold(true);
    font.setPixelSize(29);
    // Drawn as a path and not with drawText, so that whiteShape() can give it the same shadow as
    // the other icons.
    whiteShape(p, textPath("?", font, QPointF(21, 20.5)));
}

void drawSettings(QPainter& p)
{
    badge(p, rgb(0x546e7a));
    const QPointF c(21, 20.5);
    QPainterPath gear;
    gear.addEllipse(c, 9.5, 9.5);
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        // One tooth, straight above the origin from 13.5 to 7.5. The body has radius 9.5, so each
        // tooth sinks 2 units into it and the merged gear shows no seam.
        tooth.addRoundedRect(QRectF(-2.6, -13.5, 5.2, 6), 1.2, 1.2);
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 45);
        gear.addPath(t.map(tooth));
    }
    gear.setFillRule(Qt::WindingFill);
    QPainterPath hole;
    hole.addEllipse(c, 4, 4);
    // The hole is cut out after merging, so the badge shows through it; added to the gear path as
    // one more ellipse, the winding rule would fill it.
    whiteShape(p, gear.simplified().subtracted(hole));
}

void drawClose(QPainter& p)
{
    badge(p, rgb(0xe53935));
    // An open door with an arrow leading out: "stop and leave".
    QPainterPath frame;
    frame.addRoundedRect(QRectF(10, 8.5, 15, 23.5), 1.5, 1.5);
    QPainterPath inner;
    // This reaches the frame's own bottom at y 32, so subtracting it leaves two posts and a
    // lintel, open below.
    inner.addRect(QRectF(12.5, 11, 10, 21));
    QPainterPath door;
    door.moveTo(12.5, 11);
    door.lineTo(19.5, 13.5);
    door.lineTo(19.5, 33.5);
    door.lineTo(12.5, 32);
    door.closeSubpath();
    whiteShape(p, frame.subtracted(inner).united(door));
    p.setPen(Qt::NoPen);
    // The knob takes the badge's red and so looks like a hole in the white door; a new badge
    // colour has to be changed here as well.
    p.setBrush(rgb(0xe53935));
    p.drawEllipse(QPointF(17.6, 23), 1.2, 1.2);
    QPainterPath arrow;
    arrow.moveTo(23, 19);
    arrow.lineTo(29, 19);
    arrow.lineTo(29, 15.5);
    arrow.lineTo(35.5, 21.5);
    arrow.lineTo(29, 27.5);
    arrow.lineTo(29, 24);
    arrow.lineTo(23, 24);
    arrow.closeSubpath();
    // The arrow comes last, because its shaft starts at x 23 and has to cross the right post,
    // which stands from 22.5 to 25.
    p.setPen(QPen(rgb(0x8e0000), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(rgb(0xffeb3b));
    p.drawPath(arrow);
}

} // namespace

QImage logo(int scale)
{
    QImage image = transparentImage(LogoWidth, LogoHeight, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    designScale(p, scale);
    // Half of the 4 unit border falls outside this rectangle, so an inset of 3 leaves 1 unit clear
    // at the image's edge.
    const QRectF card(3, 3, LogoWidth - 6, LogoHeight - 6);
    QLinearGradient bg(card.topLeft(), card.bottomLeft());
    bg.setColorAt(0, rgb(0xffffff));
    bg.setColorAt(1, rgb(0xdff1ff));
    p.setPen(QPen(rgb(0x1e88e5), 4));
    p.setBrush(bg);
    p.drawRoundedRect(card, 26, 26);

    // The motif: an open book with a pencil, and little stars of wonder.
    const QPointF spine(180, 62);
    // side mirrors the x offsets about the spine, so both pages come from the same numbers and
    // meet in the fold.
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(spine);
        page.cubicTo(spine + QPointF(side * 20, -12), spine + QPointF(side * 45, -12),
                     spine + QPointF(side * 62, -4));
        page.lineTo(spine + QPointF(side * 62, -46));
        page.cubicTo(spine + QPointF(side * 45, -54), spine + QPointF(side * 20, -54), spine + QPointF(0, -42));
        page.closeSubpath();
        p.setPen(QPen(rgb(0x1565c0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(side < 0 ? rgb(0xfffde7) : rgb(0xffffff));
        p.drawPath(page);
    }
    QFont small("Liberation Sans");
    small.setBold(true);
    small.setPixelSize(17);
    p.setPen(Qt::NoPen);
    const unsigned pageColours[] = {0xe53935, 0x43a047, 0x1e88e5};
    const QString left[] = {"1", "2", "3"};
    const QString right[] = {"a", "b", "c"};
    // The digits stand at -47, -31 and -15 from the spine, the letters at 16, 32 and 48. The small
    // y term makes both rows climb by 3 units towards the fold.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(rgb(pageColours[i]));
        p.drawPath(textPath(left[i], small, spine + QPointF(-47 + i * 16, -24 + (i - 1) * -1.5)));
        p.drawPath(textPath(right[i], small, spine + QPointF(16 + i * 16, -24 + (i - 1) * 1.5)));
    }
    // The pencil is drawn upright about its own origin and tilted as a whole; without the matching
    // restore() the stars and the word would be tilted too.
    p.save();
    p.translate(262, 36);
    p.rotate(35);
    p.setPen(QPen(rgb(0x5d4037), 1.2));
    p.setBrush(rgb(0xffca28));
    p.drawRect(QRectF(-5, -26, 10, 40));
    p.setBrush(rgb(0xf48fb1));
    p.drawRoundedRect(QRectF(-5, -34, 10, 9), 3, 3);
    QPainterPath tip;
    tip.moveTo(-5, 14);
    tip.lineTo(5, 14);
    tip.lineTo(0, 26);
    tip.closeSubpath();
    p.setBrush(rgb(0xffe0b2));
    p.drawPath(tip);
    p.restore();
    for (const QPointF& s : {QPointF(98, 30), QPointF(84, 54), QPointF(290, 66)}) {
        p.setPen(QPen(rgb(0xffb300), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(s - QPointF(6, 0), s + QPointF(6, 0));
        p.drawLine(s - QPointF(0, 6), s + QPointF(0, 6));
    }

    // The word mark: round, bouncing letters, each in its own bright colour.
    QFont big("Liberation Sans");
    big.setBold(true);
    big.setPixelSize(66);
    const QString word = "ZELMOT";
    // Read with the letter's index, so there must be at least as many colours as letters in word.
    const unsigned colours[] = {0xe53935, 0xfb8c00, 0xfdd835, 0x43a047, 0x1e88e5, 0x8e24aa};
    qreal x = 34;
    for (int i = 0; i < word.size(); ++i) {
        QPainterPath letter;
        letter.addText(0, 0, big, QString(word[i]));
        const QRectF box = letter.boundingRect();
        QTransform t;
        // Even letters stand on baseline 149 and lean left, odd ones on 142 and lean right. Taking
        // off box.left() puts the ink at x and not the glyph's own margin.
        t.translate(x - box.left(), 146 + (i % 2 ? -4 : 3));
        t.rotate(i % 2 ? 5 : -5);
        const QPainterPath placed = t.map(letter);
        // Three layers from the back: a shifted shadow stroke, a white stroke, then the coloured
        // letter. Half of each stroke lies inside the letter, where the fill hides it.
        p.setPen(QPen(rgb(0x0d3c74, 90), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(placed.translated(2, 3));
        p.setPen(QPen(rgb(0xffffff), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(placed);
        QLinearGradient g(0, placed.boundingRect().top(), 0, placed.boundingRect().bottom());
        g.setColorAt(0, rgb(colours[i]).lighter(125));
        g.setColorAt(1, rgb(colours[i]).darker(110));
        p.setPen(QPen(rgb(colours[i]).darker(150), 1.5));
        p.setBrush(g);
        p.drawPath(placed);
        x += box.width() + 6;
    }
    QFont tagline("Liberation Sans");
    tagline.setBold(true);
    tagline.setPixelSize(15);
    tagline.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x1565c0));
    p.drawPath(textPath("educatieve software", tagline, QPointF(180, 181)));
    return image;
}

QStringList iconNames()
{
    // Each name has its branch in icon(), the last one through the closing else. A name added only
    // here would come out as the door.
    return {"info", "muziek", "muziek2", "help", "instellen", "sluiten"};
}

QImage icon(const QString& name, int scale)
{
    QImage image = transparentImage(IconSize, IconSize, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    designScale(p, scale);
    if (name == "info")
        drawInfo(p);
    else if (name == "muziek")
        drawMusic(p);
    else if (name == "muziek2")
        drawMusicChoice(p);
    else if (name == "help")
        drawHelp(p);
    else if (name == "instellen")
        drawSettings(p);
    else
        drawClose(p);
    return image;
}

QImage rightMark(int scale)
{
    QImage image = transparentImage(MarkSize, MarkSize, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    designScale(p, scale);
    QPainterPath tick;
    tick.moveTo(5, 17);
    tick.lineTo(12.5, 25);
    tick.lineTo(27, 7.5);
    // One open path is stroked three times: 8 wide in dark green, 5 wide in bright green, which
    // leaves a rim of 1.5 on each side, and a thin pale line as a shine. With the round caps the
    // mark reaches from x 1 to 31.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(0x1b5e20), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(rgb(0x43c94a), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(rgb(0xb9f6ca, 200), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick.translated(-0.8, -1.2));
    return image;
}

QImage wrongMark(int scale)
{
    QImage image = transparentImage(MarkSize, MarkSize, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    designScale(p, scale);
    QPainterPath cross;
    cross.moveTo(8, 8);
    cross.lineTo(24, 24);
    // A second moveTo starts a separate line, so the two strokes cross without being joined.
    cross.moveTo(24, 8);
    cross.lineTo(8, 24);
    p.setPen(QPen(rgb(0xb71c1c), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cross);
    p.setPen(QPen(rgb(0xf26b6b), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cross);
    return image;
}

QImage handPointer(int scale)
{
    QImage image = transparentImage(HandSize, HandSize, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    designScale(p, scale);
    // Outlines run on half pixels so that the one-pixel line stays sharp (at
    // twice the size it becomes a two-pixel line on whole pixels); the index
    // finger's tip lies on the hot spot.
    const qreal tipX = HandHotSpot.x() + 0.5;
    const qreal tipY = HandHotSpot.y() + 0.5;
    QPainterPath hand;
    hand.addRoundedRect(QRectF(tipX - 2, tipY, 4, 16), 2, 2);
    hand.addRoundedRect(QRectF(tipX + 2, tipY + 6, 4, 10), 1.7, 1.7);
    hand.addRoundedRect(QRectF(tipX + 6, tipY + 7, 3, 10), 1.5, 1.5);
    hand.addRoundedRect(QRectF(tipX + 9, tipY + 8, 3, 9), 1.5, 1.5);
    hand.addRoundedRect(QRectF(tipX - 3, tipY + 11, 15, 12), 3.5, 3.5);
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-3.5, -1.8, 10, 3.6), 1.8, 1.8);
    QTransform t;
    // The thumb is turned about a point near its own left end and then set against the palm's left
    // side.
    t.translate(tipX - 4.2, tipY + 14.2);
    t.rotate(48);
    hand.addPath(t.map(thumb));
    hand.setFillRule(Qt::WindingFill);
    p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(hand.simplified());
    // The gaps between the bent fingers.
    p.drawLine(QPointF(tipX + 2, tipY + 7.5), QPointF(tipX + 2, tipY + 12));
    // Merging has removed the edges the fingers share, at 2, 6 and 9 to the right of the tip, so
    // these lines put them back.
    p.drawLine(QPointF(tipX + 6, tipY + 8.5), QPointF(tipX + 6, tipY + 12));
    p.drawLine(QPointF(tipX + 9, tipY + 9.5), QPointF(tipX + 9, tipY + 12.5));
    return image;
}

} // namespace kwolte::picturegen

/*
 * Paints nine separate winter motifs, chosen by number in snowMotif, which prepares the image and
 * the painter and calls one function per motif. All coordinates are design coordinates, and
 * designScale lets the same drawing code fill the larger image. Most motifs start with background,
 * then paint from back to front, so the order of the calls decides what covers what. Each motif
 * has its own generator with a fixed seed, which it hands on to the helpers that scatter things.
 */
#include "SnowMotifs.h"

#include "Painting.h"
#include "Rng.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace kwolte::picturegen {

namespace {

const QRectF Whole(0, 0, MotifWidth, MotifHeight);

// Each flake takes its numbers from the caller's generator, so another count also shifts whatever
// the motif draws from it later. With 0 flakes the generator is left untouched.
void background(QPainter& p, unsigned top, unsigned bottom, Rng& rng, int flakes = 25)
{
    fillVertical(p, Whole, rgb(top), rgb(bottom));
    for (int i = 0; i < flakes; ++i) {
        const QPointF c(rng.range(0, MotifWidth), rng.range(0, MotifHeight));
        glow(p, c, rng.range(3, 7), rgb(0xffffff, 150));
    }
}

// The snow line waves around y, from 4 above it to 8 below. With y = 230 it passes through 238,
// 226, 236 and 228, and the shape is filled down to the lower edge of the picture.
void snowBank(QPainter& p, qreal y)
{
    fillVertical(p, groundShape({{0, y + 8}, {180, y - 4}, {360, y + 6}, {521, y - 2}}, MotifHeight),
                 rgb(0xffffff), rgb(0xdce8f6));
}

// 1: three big snowflakes.
void flakes(QPainter& p)
{
    Rng rng(11);
    background(p, 0x2f6fc0, 0x8ec5f0, rng, 40);
    const struct {
        QPointF c;
        qreal r;
    } big[] = {{{150, 150}, 85}, {{360, 110}, 60}, {{380, 255}, 50}};
    for (const auto& f : big) {
        // The snowflake is drawn twice, first with a broad bluish pen and then with a narrower
        // white one, which leaves a tinted rim. For a radius of 85 the pens are 9.35 and 5.1 wide.
        glow(p, f.c, f.r * 1.3, rgb(0xffffff, 70));
        snowflake(p, f.c, f.r, rgb(0xe3f2fd), f.r * 0.11);
        snowflake(p, f.c, f.r, rgb(0xffffff), f.r * 0.06);
    }
}

// 2: a red mitten with a snowflake pattern.
void mitten(QPainter& p)
{
    Rng rng(22);
    background(p, 0xcfe8fb, 0xf3f9ff, rng);
    softShadow(p, QPointF(272, 318), 120, 16, 90);
    p.save();
    // From here to the restore the origin is the middle of the mitten and the axes are tilted 12
    // degrees anticlockwise. The shadow was painted before this, so it stays level.
    p.translate(260, 180);
    p.rotate(-12);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(-75, -120, 150, 210), 75, 70);
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-140, -40, 90, 48), 24, 24);
    // Turns the thumb around its own centre: its rectangle runs from -140 to -50 and from -40 to
    // 8, so the centre is (-95, -16). The last call takes effect first, moving that centre to the
    // origin before the rotation.
    QTransform t;
    t.translate(-95, -16);
    t.rotate(-40);
    t.translate(95, 16);
    // Joining the two gives a single outline, so the gradient runs on without a seam and the clip
    // below covers the thumb too.
    hand = hand.united(t.map(thumb));
    QLinearGradient g(-150, 0, 80, 0);
    g.setColorAt(0, rgb(0xff6b6b));
    g.setColorAt(1, rgb(0xc62828));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(hand);
    // The knitted strokes lie on a plain grid that is larger than the mitten; the clip cuts them
    // off at its outline. It has to be switched off before the cuff, which is 164 wide against 150
    // for the hand and would lose its ends.
    p.setClipPath(hand);
    p.setPen(QPen(rgb(0xffffff, 70), 3));
    for (int y = -120; y < 90; y += 14)
        for (int x = -80; x < 80; x += 14)
            p.drawLine(QPointF(x, y), QPointF(x + 7, y + 7));
    p.setClipping(false);
    snowflake(p, QPointF(5, -25), 34, rgb(0xffffff), 5);
    for (int i = -2; i <= 2; ++i)
        glow(p, QPointF(i * 28, 40), 5, rgb(0xffffff));
    // The woolly cuff.
    QLinearGradient cg(0, 80, 0, 130);
    cg.setColorAt(0, rgb(0xffffff));
    cg.setColorAt(1, rgb(0xdfe9f5));
    p.setBrush(cg);
    p.drawRoundedRect(QRectF(-82, 78, 164, 50), 18, 18);
    p.setPen(QPen(rgb(0xc5d5e8), 3));
    for (int x = -70; x <= 70; x += 14)
        p.drawLine(QPointF(x, 86), QPointF(x, 120));
    p.restore();
    // A string that would join it to its twin.
    p.setPen(QPen(rgb(0xc62828), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Starts at the cuff in untilted coordinates: the middle of its lower edge, (0, 128) in the
    // mitten's own axes, lands at about (287, 305). If the mitten moves, these points must move
    // with it.
    p.drawPath(smoothCurve({{290, 306}, {360, 330}, {430, 300}, {480, 250}}));
}

// 3: a wooden sled resting in the snow.
void sledMotif(QPainter& p)
{
    Rng rng(33);
    background(p, 0xd9c8f0, 0xf6f0ff, rng);
    snowBank(p, 230);
    softShadow(p, QPointF(270, 262), 200, 20, 100);
    sled(p, QPointF(255, 255), 320, rgb(0xd08c4a), -4);
    // A rope to pull it.
    p.setPen(QPen(rgb(0x8d6e63), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The rope has fixed points of its own and does not follow the sled, so a change to the sled's
    // place, length or tilt needs new points here.
    p.drawPath(smoothCurve({{408, 212}, {450, 250}, {480, 275}, {500, 262}}));
}

// 4: one snowy fir tree on a little hill.
void tree(QPainter& p)
{
    Rng rng(44);
    background(p, 0xb2ebf2, 0xeefcfd, rng);
    snowBank(p, 270);
    softShadow(p, QPointF(275, 282), 130, 14, 90);
    // The foot at y = 285 lies below the whole snow line, which goes no lower than 278. The height
    // of 250 puts the top at y = 35, where the light below is centred.
    pine(p, QPointF(260, 285), 250, rgb(0x2e7d4f), true);
    glow(p, QPointF(260, 36), 14, rgb(0xfff176, 255));
}

// 5: a long striped scarf.
void scarf(QPainter& p)
{
    Rng rng(55);
    background(p, 0xfff3c4, 0xfffbea, rng, 0);
    const QVector<QPointF> spine{{60, 140}, {160, 100}, {270, 170}, {380, 120}, {460, 190}};
    const QPainterPath line = smoothCurve(spine);
    const unsigned stripes[] = {0xe53935, 0xfdd835, 0x43a047, 0x1e88e5, 0x8e24aa};
    softShadow(p, QPointF(270, 300), 210, 18, 70);
    QPainterPathStroker stroker;
    stroker.setWidth(70);
    // Flat ends stop the band exactly at the first and last point of the spine, where the fringes
    // begin.
    stroker.setCapStyle(Qt::FlatCap);
    const QPainterPath band = stroker.createStroke(line);
    p.setPen(Qt::NoPen);
    const int pieces = 20;
    for (int i = 0; i < pieces; ++i) {
        // Percentages along a curved path are not proportional to its length, so each border
        // between stripes is converted from a length. This keeps the 20 pieces equally long.
        const qreal a = line.percentAtLength(line.length() * i / pieces);
        const qreal b = line.percentAtLength(line.length() * (i + 1) / pieces);
        QPainterPath part;
        const QPointF pa = line.pointAtPercent(a);
        const QPointF pb = line.pointAtPercent(b);
        // The path measures angles anticlockwise and QTransform rotates clockwise on a screen
        // where y points down, hence the minus sign.
        const qreal angle = -line.angleAtPercent((a + b) / 2);
        QTransform t;
        t.translate((pa.x() + pb.x()) / 2, (pa.y() + pb.y()) / 2);
        t.rotate(angle);
        // The 2 extra units let neighbouring pieces overlap, so that no gaps show between them in
        // the bends.
        const qreal len = QLineF(pa, pb).length() + 2;
        part.addRect(QRectF(-len / 2, -50, len, 100));
        p.setBrush(rgb(stripes[i % 5]));
        // Each piece is 100 high, more than the 70 of the band, and is cut to the band's outline
        // so that the edge stays smooth.
        p.drawPath(t.map(part).intersected(band));
    }
    p.setPen(QPen(rgb(0xffffff, 90), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line.translated(0, -18));
    p.drawPath(line.translated(0, 18));
    // Fringes at both ends.
    for (int end = 0; end < 2; ++end) {
        const QPointF at = end ? spine.last() : spine.first();
        const qreal angle = qDegreesToRadians(line.angleAtPercent(end ? 1 : 0));
        // The direction of the scarf as a vector of length 1; the sine is negated because y points
        // down.
        const QPointF along(std::cos(angle), -std::sin(angle));
        const QPointF across(-along.y(), along.x());
        // Seven threads from -30 to 30 across the end, which stays within half the band's width of
        // 35.
        for (int i = -3; i <= 3; ++i) {
            const QPointF from = at + across * (i * 10.0);
            // The threads take the colour of the stripe they hang from: piece 0 gives the first
            // colour, and piece 19 gives 19 % 5 = 4, the last one.
            p.setPen(QPen(rgb(stripes[(end ? pieces - 1 : 0) % 5]), 4, Qt::SolidLine, Qt::RoundCap));
            // At the start of the scarf the threads run against its direction and at the end along
            // it, so both sets point outwards.
            p.drawLine(from, from + along * (end ? 24.0 : -24.0));
        }
    }
}

// 6: a mug of hot chocolate with marshmallows.
void chocolate(QPainter& p)
{
    Rng rng(66);
    background(p, 0xffd9c2, 0xfff3ea, rng, 10);
    fillVertical(p, QRectF(0, 270, MotifWidth, 75), rgb(0xc58b5a), rgb(0xa36b40));
    softShadow(p, QPointF(270, 286), 130, 14, 110);
    // Steam.
    p.setPen(QPen(rgb(0xffffff, 200), 8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const qreal x = 215 + i * 45;
        p.drawPath(smoothCurve({{x, 95}, {x - 14, 70}, {x + 12, 45}, {x - 6, 20}}));
    }
    const QRectF cup(170, 100, 180, 185);
    QPainterPath handle;
    handle.addEllipse(QRectF(315, 140, 90, 100));
    QPainterPath hole;
    hole.addEllipse(QRectF(335, 162, 50, 56));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x1565c0));
    // Cutting out the hole lets the background show through the handle. The body is painted
    // afterwards and covers the part of the handle left of x = 350.
    p.drawPath(handle.subtracted(hole));
    QPainterPath body;
    body.addRoundedRect(cup, 30, 30);
    QLinearGradient g(cup.topLeft(), cup.topRight());
    g.setColorAt(0, rgb(0x64b5f6));
    g.setColorAt(0.4, rgb(0x42a5f5));
    g.setColorAt(1, rgb(0x1565c0));
    p.setBrush(g);
    p.drawPath(body);
    p.setBrush(rgb(0x6d3b1f));
    // The surface reaches from y = 94 to 128, across the top edge of the cup at 100, so the mug
    // looks open. The marshmallows come after it to lie on top.
    p.drawEllipse(QRectF(cup.left() + 8, cup.top() - 6, cup.width() - 16, 34));
    for (const QPointF& m : {QPointF(225, 110), QPointF(262, 104), QPointF(296, 112), QPointF(248, 118)}) {
        p.setBrush(rgb(0xfff8f0));
        p.drawRoundedRect(QRectF(m.x() - 13, m.y() - 9, 26, 18), 6, 6);
    }
    p.setBrush(rgb(0xf8bbd0));
    p.drawRoundedRect(QRectF(270, 100, 24, 16), 6, 6);
    // A white snowflake painted on the mug.
    snowflake(p, QPointF(260, 200), 40, rgb(0xffffff), 5);
}

// 7: a little house under a thick layer of snow.
void snowHouse(QPainter& p)
{
    Rng rng(77);
    background(p, 0x5c7fd6, 0xc5d8f5, rng, 35);
    moon(p, QPointF(430, 70), 28);
    snowBank(p, 265);
    // The walls end at y = 275, just below the lowest point of the snow line at 273, so no gap
    // shows under the house. The pines stand lower still and are painted later, which puts them in
    // front.
    house(p, QRectF(170, 150, 180, 125), rgb(0xffcc80), rgb(0xd84315), true);
    // The smoke goes on with the same generator after the flakes, so changing their number can
    // change the smoke too.
    smoke(p, QPointF(305, 62), 14, rng);
    pine(p, QPointF(95, 285), 140, rgb(0x2e7d4f));
    pine(p, QPointF(430, 290), 120, rgb(0x2e7d4f));
}

// 8: a robin on a snowy branch.
void bird(QPainter& p)
{
    Rng rng(88);
    background(p, 0xc8e6c9, 0xf1f8e9, rng);
    // Both ends lie beyond the picture's sides, so the round caps of the branch stay out of sight.
    const QPainterPath branchLine = smoothCurve({{-10, 250}, {150, 230}, {320, 215}, {540, 180}});
    p.setPen(QPen(rgb(0x6d4c41), 22, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(branchLine);
    p.setPen(QPen(rgb(0x6d4c41), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(400, 200), QPointF(470, 130));
    p.drawLine(QPointF(120, 236), QPointF(70, 180));
    p.setPen(QPen(rgb(0xffffff), 10, Qt::SolidLine, Qt::RoundCap));
    // The branch is 22 wide, so a shift of 11 puts the middle of the snow on its upper edge.
    p.drawPath(branchLine.translated(0, -11));
    p.drawLine(QPointF(404, 190), QPointF(466, 128));
    p.drawLine(QPointF(116, 226), QPointF(74, 178));
    // Red berries.
    for (const QPointF& b : {QPointF(210, 250), QPointF(222, 258), QPointF(200, 260), QPointF(430, 220),
                             QPointF(442, 212)}) {
        // The centre of the gradient is moved 2 up and to the left, which gives each berry a
        // highlight on that side.
        QRadialGradient g(b - QPointF(2, 2), 8);
        g.setColorAt(0, rgb(0xff8a80));
        g.setColorAt(1, rgb(0xc62828));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(b, 7, 7);
    }
    robin(p, QPointF(300, 212), 150, 1);
}

// 9: icicles and glittering ice crystals.
void ice(QPainter& p)
{
    Rng rng(99);
    background(p, 0x4dd0e1, 0xe0f7fa, rng, 0);
    fillVertical(p, QRectF(0, 0, MotifWidth, 34), rgb(0xffffff), rgb(0xe1f5fe));
    // The icicles stand 38 apart with up to 6 of play to either side, and their tips end between y
    // = 90 and 200. Each takes two numbers from the generator, so changing the count also moves
    // the sparkles below.
    for (int i = 0; i < 14; ++i) {
        const qreal x = 12 + i * 38 + rng.range(-6, 6);
        const qreal len = rng.range(60, 170);
        QPainterPath icicle;
        icicle.moveTo(x - 13, 30);
        icicle.quadTo(x - 6, 30 + len * 0.5, x, 30 + len);
        icicle.quadTo(x + 6, 30 + len * 0.5, x + 13, 30);
        icicle.closeSubpath();
        QLinearGradient g(x - 13, 0, x + 13, 0);
        g.setColorAt(0, rgb(0xffffff, 240));
        g.setColorAt(0.5, rgb(0xb3e5fc, 230));
        g.setColorAt(1, rgb(0x81d4fa, 230));
        p.setPen(QPen(rgb(0xffffff), 1.5));
        p.setBrush(g);
        p.drawPath(icicle);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xffffff));
    // Painted after the icicles to hide their flat tops at y = 30 under a bar that runs from 16 to
    // 36.
    p.drawRoundedRect(QRectF(-10, 16, MotifWidth + 20, 20), 10, 10);
    // Six-sided crystals on the ground, catching the light.
    fillVertical(p, QRectF(0, 290, MotifWidth, 55), rgb(0xffffff), rgb(0xd4f1f8));
    const struct {
        qreal x;
        qreal h;
        qreal tilt;
    } crystals[] = {{150, 110, -18}, {190, 150, 4}, {235, 95, 22}, {330, 80, -10}, {365, 120, 12}};
    for (const auto& c : crystals) {
        p.save();
        // The origin moves to the foot of the crystal, so the tilt turns it around the point where
        // it stands. The foot at 305 lies below the top of the ground at 290.
        p.translate(c.x, 305);
        p.rotate(c.tilt);
        QPainterPath prism;
        // The sides rise to 0.8 of the height and meet in a point: a height of 150 has its
        // shoulders at 120.
        prism.moveTo(-16, 0);
        prism.lineTo(-16, -c.h * 0.8);
        prism.lineTo(0, -c.h);
        prism.lineTo(16, -c.h * 0.8);
        prism.lineTo(16, 0);
        prism.closeSubpath();
        QLinearGradient g(-16, 0, 16, 0);
        g.setColorAt(0, rgb(0xe1f5fe, 235));
        g.setColorAt(0.45, rgb(0xffffff, 245));
        // The quick change from white to blue between 0.45 and 0.55 reads as an edge between two
        // faces; the line drawn below runs along it.
        g.setColorAt(0.55, rgb(0x81d4fa, 235));
        g.setColorAt(1, rgb(0x4fc3f7, 235));
        p.setPen(QPen(rgb(0x29b6f6), 1.5));
        p.setBrush(g);
        p.drawPath(prism);
        p.drawLine(QPointF(0, -c.h), QPointF(0, 0));
        p.restore();
    }
    for (int i = 0; i < 9; ++i) {
        const QPointF c(rng.range(120, 400), rng.range(170, 290));
        glow(p, c, 9, rgb(0xffffff, 230));
        p.setPen(QPen(rgb(0xffffff), 1.5));
        p.drawLine(c - QPointF(10, 0), c + QPointF(10, 0));
        p.drawLine(c - QPointF(0, 10), c + QPointF(0, 10));
    }
}

} // namespace

QImage snowMotif(int number, int scale)
{
    // The image has no alpha channel, so it is filled with white before the motif is painted over
    // it.
    QImage image(MotifWidth * scale, MotifHeight * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Has to come before the motif, whose coordinates would otherwise fill only a corner of the
    // larger image.
    designScale(p, scale);
    switch (number) {
    case 1: flakes(p); break;
    case 2: mitten(p); break;
    case 3: sledMotif(p); break;
    case 4: tree(p); break;
    case 5: scarf(p); break;
    case 6: chocolate(p); break;
    case 7: snowHouse(p); break;
    case 8: bird(p); break;
    // Number 9 and any number outside 1 to 8 end up here, so an unknown number still gives a
    // picture.
    default: ice(p); break;
    }
    return image;
}

} // namespace kwolte::picturegen

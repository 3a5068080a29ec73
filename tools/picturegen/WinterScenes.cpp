/*
 * Paints eight winter pictures and a small farewell picture with QPainter, from fixed design
 * coordinates. winterScene and goodbyeSnowman set up the image and its scale; the painting then
 * runs from back to front, from the sky to the falling snow, so the order of the calls decides
 * what hides what. Each picture makes its own Rng with a fixed seed and hands it to the helpers
 * that scatter things. One draw more or less therefore shifts what comes after it in that picture,
 * but leaves the other pictures alone.
 */
#include "WinterScenes.h"

#include "Painting.h"
#include "Rng.h"

#include <QLinearGradient>
#include <QtMath>

namespace kwolte::picturegen {

namespace {

// In design units, not pixels: the scale is set on the painter, so this area fits at any scale.
const QRectF Whole(0, 0, SceneWidth, SceneHeight);

// Leaves the pen off and this colour as the brush, so whoever draws next must set what it needs.
void disc(QPainter& p, QPointF c, qreal r, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
}

// Covers whatever was painted earlier below the top line. Calling it after a house or a fence
// therefore puts that thing behind the snow, and calling it before puts the thing on top.
void snowGround(QPainter& p, const QVector<QPointF>& top, qreal bottom = SceneHeight,
                const QColor& near = rgb(0xdce9f7))
{
    fillVertical(p, groundShape(top, bottom), rgb(0xffffff), near);
}

// Takes the caller's Rng by reference, so a changed count also moves the snowflakes that the
// scenes scatter afterwards. A count of 0 draws nothing.
void sparkles(QPainter& p, const QRectF& area, int count, Rng& rng)
{
    for (int i = 0; i < count; ++i) {
        const QPointF c(rng.range(area.left(), area.right()), rng.range(area.top(), area.bottom()));
        glow(p, c, rng.range(2, 4), rgb(0xffffff, 230));
    }
}

// 1: a snowman in a garden on a sunny day.
void garden(QPainter& p)
{
    Rng rng(101);
    fillVertical3(p, Whole, rgb(0x3d8fd6), rgb(0x8cc8f2), rgb(0xd9f0ff), 0.45);
    sun(p, QPointF(690, 95), 42);
    cloud(p, QPointF(150, 110), 190, rgb(0xffffff));
    cloud(p, QPointF(540, 150), 150, rgb(0xffffff));
    // The far hills may stop at 420, because the next snow layer starts at about 370 to 388 and
    // hides their lower edge.
    fillVertical(p, groundShape({{0, 330}, {200, 300}, {420, 325}, {640, 295}, {800, 315}}, 420),
                 rgb(0xeef5fc), rgb(0xc9dcf0));
    for (int i = 0; i < 9; ++i) {
        // The trees stand 95 apart and move by at most 15 either way, so neighbours stay at least
        // 65 apart: the first lands at 5 to 35, the last at 765 to 795.
        const qreal x = 20 + i * 95 + rng.range(-15, 15);
        pine(p, QPointF(x, 350 + rng.range(-8, 8)), rng.range(70, 105), rgb(0x2e7d4f));
    }
    // The walls end at y = 380. The snow painted next has its edge at 380 to 370 around there, so
    // it laps over the foot of the house.
    house(p, QRectF(40, 270, 150, 110), rgb(0xffcc80), rgb(0xc0392b), false);
    snowGround(p, {{0, 380}, {250, 370}, {500, 388}, {800, 372}});
    fence(p, 0, 800, 412, 58, rgb(0xb07a4f));
    // Painted after the fence, so this nearer snow lies in front of it wherever the two overlap.
    snowGround(p, {{0, 420}, {300, 412}, {560, 425}, {800, 410}});
    bush(p, QPointF(700, 470), 120, rgb(0x388e3c));
    bush(p, QPointF(130, 455), 90, rgb(0x43a047));
    // A bird box on a pole for the robin's friends.
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x8d6e63));
    // Pole, box, hole and roof all share the centre x = 267 (pole 263 to 271, box 240 to 294, roof
    // 232 to 302), so they must be moved together. The box is drawn later and hides the top of the
    // pole from 300 to 314.
    p.drawRect(QRectF(263, 300, 8, 150));
    p.setBrush(rgb(0xffb74d));
    p.drawRect(QRectF(240, 268, 54, 46));
    p.setBrush(rgb(0x5d4037));
    p.drawEllipse(QPointF(267, 290), 9, 9);
    p.setBrush(rgb(0xe53935));
    QPainterPath roof;
    roof.moveTo(232, 272);
    roof.lineTo(267, 240);
    roof.lineTo(302, 272);
    roof.closeSubpath();
    p.drawPath(roof);
    p.setBrush(rgb(0xffffff));
    p.drawEllipse(QPointF(267, 246), 20, 7);
    robin(p, QPointF(285, 328), 26, -1);
    robin(p, QPointF(650, 365), 24, -1);

    SnowmanLook look;
    look.leftArm = 110;
    look.rightArm = 150;
    look.scarf = rgb(0x1e88e5);
    look.scarfStripe = rgb(0xffffff);
    look.hatBand = rgb(0x1e88e5);
    snowman(p, QPointF(470, 505), 330, look);
    // Footprints of the children who built him.
    for (int i = 0; i < 7; ++i)
        softShadow(p, QPointF(330 - i * 34 + (i % 2) * 8, 520 + i * 6 + (i % 2) * 10), 7, 4, 90);
    // The sparkles keep to y 430 to 560, the snow in front. The snowfall comes last and over the
    // whole picture, so that flakes also pass in front of the snowman.
    sparkles(p, QRectF(0, 430, 800, 130), 40, rng);
    snowfall(p, Whole, 70, rng, 1.5, 4.5);
}

// 2: sledging down a hill in the late afternoon.
void sledging(QPainter& p)
{
    Rng rng(202);
    fillVertical3(p, Whole, rgb(0x4d8ed8), rgb(0xa9d3f5), rgb(0xffe0b8), 0.55);
    sun(p, QPointF(110, 105), 46);
    cloud(p, QPointF(620, 90), 170, rgb(0xfffaf3));
    fillVertical(p, groundShape({{0, 300}, {300, 270}, {560, 300}, {800, 250}}, 560), rgb(0xf3f8fd),
                 rgb(0xd0e1f2));
    // The row climbs with the hill behind it: the tree positions go from y = 300 at x = 520 to 260
    // at x = 770, before the small random shifts, while the ridge rises from 300 to 250.
    for (int i = 0; i < 6; ++i)
        pine(p, QPointF(520 + i * 50 + rng.range(-10, 10), 300 - i * 8 + rng.range(-4, 4)),
             rng.range(55, 80), rgb(0x2f6f55));
    // The big hill runs from the top left down to the bottom right.
    const QVector<QPointF> slope{{0, 215}, {150, 225}, {330, 290}, {520, 380}, {700, 440}, {800, 455}};
    snowGround(p, slope, SceneHeight, rgb(0xd3e3f4));
    pine(p, QPointF(40, 228), 120, rgb(0x2e7d4f));
    pine(p, QPointF(95, 232), 90, rgb(0x388e5a));
    // Tracks of the sled.
    p.setPen(QPen(rgb(0xb8cde6), 3, Qt::SolidLine, Qt::RoundCap));
    // drawPath also fills an open path with the current brush, so the brush must be off to get a
    // bare line.
    p.setBrush(Qt::NoBrush);
    // Follows the slope's edge a little lower, so that the track lies on the snow: at x = 520 the
    // edge is at 380 and the track at 396. The second runner is the same curve moved down by 12.
    QPainterPath track = smoothCurve({{205, 262}, {320, 300}, {430, 352}, {520, 396}});
    p.drawPath(track);
    p.drawPath(track.translated(0, 12));

    ChildLook climber;
    climber.coat = rgb(0x8e24aa);
    climber.hat = rgb(0x26c6da);
    climber.scarf = rgb(0xffca28);
    climber.hair = rgb(0xf4b400);
    ChildPose walk;
    walk.facing = -1;
    walk.leftArm = 55;
    walk.rightArm = 20;
    walk.leftLeg = 14;
    walk.rightLeg = -4;
    walk.lean = 6;
    sled(p, QPointF(235, 270), 70, rgb(0xd7a15f), 14);
    child(p, QPointF(170, 240), 110, climber, walk);
    p.setPen(QPen(rgb(0x6d4c41), 2));
    // The rope is drawn after the climber and the sled, so it runs over both. Its ends are fixed
    // points and do not follow if either of them is moved.
    p.drawLine(QPointF(143, 190), QPointF(203, 256));

    // The rider in full speed.
    p.save();
    // Moving first and turning second makes the sled turn about its own origin at (575, 408). The
    // 19 degrees fit the slope there, which drops 60 over 180 from (520, 380) to (700, 440), about
    // 18.4 degrees. The rider is placed in the same tilted coordinates, so sled and rider stay
    // together.
    p.translate(575, 408);
    p.rotate(19);
    sled(p, QPointF(0, 0), 150, rgb(0xd7a15f));
    ChildLook rider;
    rider.coat = rgb(0xef5350);
    rider.hat = rgb(0xffee58);
    rider.scarf = rgb(0x1e88e5);
    ChildPose sit;
    sit.sitting = true;
    sit.leftArm = 70;
    sit.rightArm = 150;
    sit.lean = -12;
    child(p, QPointF(-18, -28), 150, rider, sit);
    // Ends the tilt; otherwise the spray, the sparkles and the snowfall would be moved and turned
    // as well.
    p.restore();
    // Snow spraying from the runners.
    for (int i = 0; i < 14; ++i)
        glow(p, QPointF(490 - rng.range(0, 50), 372 + rng.range(-18, 12)), rng.range(4, 9), rgb(0xffffff, 220));
    sparkles(p, QRectF(0, 420, 800, 140), 30, rng);
    snowfall(p, QRectF(0, 0, 800, 400), 40, rng, 1.5, 3.5);
}

// 3: a village at dusk with lit windows.
void village(QPainter& p)
{
    Rng rng(303);
    fillVertical3(p, Whole, rgb(0x232a63), rgb(0x7b5aa6), rgb(0xf9a98b), 0.62);
    stars(p, QRectF(0, 0, 800, 230), 70, rng);
    moon(p, QPointF(660, 100), 40);
    fillVertical(p, groundShape({{0, 330}, {220, 300}, {480, 320}, {800, 290}}, 420), rgb(0x9fa8da),
                 rgb(0x7986cb));
    for (int i = 0; i < 12; ++i)
        pine(p, QPointF(i * 72 + rng.range(-10, 10), 340 + rng.range(-6, 6)), rng.range(60, 90),
             rgb(0x3b5b78), true);
    snowGround(p, {{0, 395}, {200, 385}, {450, 398}, {800, 386}}, SceneHeight, rgb(0xc5cbee));
    struct Home {
        QRectF walls;
        unsigned wall;
        unsigned roof;
    };
    // The wall rectangles end at y = 398 to 402, below the snow edge painted just before, so the
    // houses stand on that snow. The last one reaches x = 845 and is cut off by the picture's
    // edge.
    const Home homes[] = {{{40, 300, 120, 100}, 0xffcc80, 0x8e3b46},
                          {{200, 280, 150, 118}, 0xef9a9a, 0x37474f},
                          {{395, 310, 110, 88}, 0xa5d6a7, 0x6d4c41},
                          {{545, 270, 160, 128}, 0x90caf9, 0xb71c1c},
                          {{735, 310, 110, 92}, 0xfff59d, 0x4e342e}};
    for (const Home& home : homes) {
        // The smoke is placed from the width of the walls: for the first house, 120 wide, at x =
        // 40 + 88.8 = 128.8 and y = 300 - 50.4 = 249.6. It comes before its house, so the house
        // covers it where they meet.
        smoke(p, QPointF(home.walls.left() + home.walls.width() * 0.74, home.walls.top() - home.walls.width() * 0.42),
              home.walls.width() * 0.12, rng);
        house(p, home.walls, rgb(home.wall), rgb(home.roof), true);
    }
    snowGround(p, {{0, 455}, {260, 445}, {520, 458}, {800, 444}}, SceneHeight, rgb(0xc9cff0));
    // A street lamp.
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x37474f));
    p.drawRect(QRectF(497, 330, 7, 140));
    // The glow comes after the pole and before the lamp's box, so that the light falls on the pole
    // while the box stays clear.
    glow(p, QPointF(500, 325), 60, rgb(0xffe082, 170));
    p.setBrush(rgb(0xfff8e1));
    p.drawRoundedRect(QRectF(488, 310, 24, 26), 5, 5);
    p.setBrush(rgb(0x37474f));
    p.drawRect(QRectF(484, 304, 32, 7));
    p.setBrush(rgb(0xffffff));
    p.drawEllipse(QPointF(500, 302), 18, 5);
    SnowmanLook look;
    look.scarf = rgb(0xffb300);
    look.scarfStripe = rgb(0xe53935);
    look.leftArm = 130;
    look.rightArm = 100;
    snowman(p, QPointF(640, 505), 140, look);
    ChildLook kid;
    kid.coat = rgb(0x26a69a);
    kid.hat = rgb(0xec407a);
    kid.scarf = rgb(0xffee58);
    ChildPose wave;
    wave.facing = 1;
    wave.rightArm = 150;
    child(p, QPointF(560, 505), 105, kid, wave);
    sparkles(p, QRectF(0, 460, 800, 100), 25, rng);
    snowfall(p, Whole, 90, rng, 1.2, 3.5, 200);
}

// 4: penguins on the ice by the sea.
void penguins(QPainter& p)
{
    Rng rng(404);
    fillVertical3(p, Whole, rgb(0x6ec1f0), rgb(0xbfe6fb), rgb(0xf1fbff), 0.55);
    sun(p, QPointF(120, 90), 38);
    cloud(p, QPointF(640, 100), 180, rgb(0xffffff));
    // Icebergs far away.
    auto berg = [&](QVector<QPointF> pts) {
        // The points run from one foot of the iceberg to the other; closing the path gives it a
        // flat base at y = 300.
        QPolygonF poly(pts);
        QPainterPath path;
        path.addPolygon(poly);
        path.closeSubpath();
        fillVertical(p, path, rgb(0xffffff), rgb(0xb3e0f7));
    };
    berg({{80, 300}, {130, 230}, {170, 250}, {215, 200}, {270, 300}});
    berg({{560, 300}, {600, 250}, {650, 262}, {700, 215}, {760, 300}});
    // The sea starts at 298 and is painted over the icebergs, so their bases at 300 disappear in
    // the water. Its own lower edge at 408 is hidden later by the ice shelf.
    fillVertical(p, QRectF(0, 298, 800, 110), rgb(0x1e6fb8), rgb(0x3a9ad9));
    p.setPen(QPen(rgb(0xffffff, 120), 2, Qt::SolidLine, Qt::RoundCap));
    // Short level strokes for the waves. One that starts near x = 780 may run up to 810, past the
    // picture's edge, and the lowest ones vanish under the ice shelf.
    for (int i = 0; i < 26; ++i) {
        const qreal x = rng.range(0, 780);
        const qreal y = rng.range(310, 395);
        p.drawLine(QPointF(x, y), QPointF(x + rng.range(12, 30), y));
    }
    // A small floe with a penguin going fishing.
    QPainterPath floe = groundShape({{560, 355}, {620, 346}, {690, 352}}, 368);
    fillVertical(p, floe, rgb(0xffffff), rgb(0xcfe6f6));
    penguin(p, QPointF(625, 354), 52, -1, false, 35);
    // The big ice shelf in front.
    const QVector<QPointF> edge{{0, 372}, {180, 385}, {360, 378}, {520, 392}, {800, 382}};
    fillVertical(p, groundShape(edge, SceneHeight), rgb(0xffffff), rgb(0xcde4f6));
    p.setPen(QPen(rgb(0x9cc6e6), 3));
    p.setBrush(Qt::NoBrush);
    // The same edge as the shelf, drawn 5 lower as a bluish rim. Both use the same points, so a
    // change to edge moves them together.
    p.drawPath(smoothCurve(edge).translated(0, 5));
    // The family.
    penguin(p, QPointF(420, 470), 150, 1, false, 12);
    // The family is painted in the order of y, from 470 to 500, so that the nearer penguins stand
    // in front of the farther ones.
    penguin(p, QPointF(560, 480), 160, -1, false, 20);
    penguin(p, QPointF(490, 490), 70, 1, true, 25);
    penguin(p, QPointF(640, 500), 62, -1, true, 40);
    // One flaps hello.
    penguin(p, QPointF(255, 455), 105, 1, false, 75);
    sparkles(p, QRectF(0, 400, 800, 160), 40, rng);
    snowfall(p, QRectF(0, 0, 800, 560), 35, rng, 1.2, 3);
}

// 5: children skating on a frozen pond.
void skating(QPainter& p)
{
    Rng rng(505);
    fillVertical3(p, Whole, rgb(0x1f78c8), rgb(0x7fc1f0), rgb(0xe6f4ff), 0.5);
    sun(p, QPointF(700, 80), 36);
    cloud(p, QPointF(200, 90), 200, rgb(0xffffff));
    fillVertical(p, groundShape({{0, 300}, {260, 280}, {520, 300}, {800, 276}}, 420), rgb(0xeaf2fb),
                 rgb(0xcad9ee));
    for (int i = 0; i < 8; ++i)
        pine(p, QPointF(40 + i * 105 + rng.range(-15, 15), 318 + rng.range(-5, 5)), rng.range(80, 120),
             rgb(0x2e7d4f));
    bareTree(p, QPointF(120, 350), 190, rgb(0x6d4c41));
    bareTree(p, QPointF(720, 345), 170, rgb(0x5d4037));
    snowGround(p, {{0, 340}, {300, 335}, {560, 345}, {800, 332}});
    // The pond and its ice.
    const QRectF pond(110, 360, 620, 170);
    QLinearGradient ice(pond.topLeft(), pond.bottomLeft());
    ice.setColorAt(0, rgb(0x9bd3f2));
    ice.setColorAt(1, rgb(0xd4effc));
    // A pen is centred on the outline, so the white rim takes 4 of the ice and 4 of the snow
    // around it.
    p.setPen(QPen(rgb(0xffffff), 8));
    p.setBrush(ice);
    p.drawEllipse(pond);
    p.setPen(QPen(rgb(0xffffff, 170), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(250, 400), QPointF(330, 392));
    p.drawLine(QPointF(520, 470), QPointF(610, 462));
    p.drawLine(QPointF(400, 500), QPointF(450, 497));
    p.setPen(QPen(rgb(0x7fb2d8, 160), 2));
    // Without this the skating curves would be filled with the ice gradient, which is still the
    // brush.
    p.setBrush(Qt::NoBrush);
    p.drawPath(smoothCurve({{250, 470}, {330, 430}, {430, 440}, {470, 480}, {400, 500}, {330, 480}}));
    p.drawPath(smoothCurve({{480, 410}, {560, 395}, {640, 420}, {600, 450}}));

    ChildLook first;
    first.coat = rgb(0xff7043);
    first.hat = rgb(0x7e57c2);
    first.scarf = rgb(0x66bb6a);
    ChildPose glide;
    glide.skates = true;
    glide.leftArm = 80;
    glide.rightArm = 95;
    glide.leftLeg = 4;
    glide.rightLeg = 32;
    glide.lean = 10;
    // The positions of both skaters, (420, 462) and (600, 440), must stay inside the ellipse of
    // the pond, which spans x 110 to 730 and y 360 to 530 and narrows towards its ends.
    child(p, QPointF(420, 462), 140, first, glide);
    ChildLook second;
    second.coat = rgb(0x29b6f6);
    second.hat = rgb(0xe91e63);
    second.scarf = rgb(0xffeb3b);
    second.hair = rgb(0x3e2723);
    ChildPose turn;
    turn.skates = true;
    turn.facing = -1;
    turn.leftArm = 100;
    turn.rightArm = 60;
    turn.leftLeg = 28;
    turn.rightLeg = 2;
    turn.lean = 8;
    child(p, QPointF(600, 440), 125, second, turn);
    // A snowy bench to rest on.
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x8d6e63));
    p.drawRect(QRectF(680, 500, 100, 12));
    p.drawRect(QRectF(688, 512, 8, 30));
    p.drawRect(QRectF(764, 512, 8, 30));
    p.drawRect(QRectF(680, 470, 100, 10));
    p.setBrush(rgb(0xffffff));
    // The snow caps come last and reach 2 past the wood on each side. This one covers y 493 to
    // 502, so it overlaps the seat, which starts at 500, and leaves no gap.
    p.drawRoundedRect(QRectF(678, 493, 104, 9), 4, 4);
    p.drawRoundedRect(QRectF(678, 464, 104, 8), 4, 4);
    sparkles(p, QRectF(110, 370, 620, 150), 25, rng);
    snowfall(p, Whole, 50, rng, 1.5, 4);
}

// 6: deer in a snowy forest at dawn.
void forest(QPainter& p)
{
    Rng rng(606);
    fillVertical3(p, Whole, rgb(0x8fb6e3), rgb(0xd9d4f0), rgb(0xffe3d3), 0.6);
    glow(p, QPointF(560, 330), 200, rgb(0xfff2c4, 150));
    for (int i = 0; i < 14; ++i)
        pine(p, QPointF(i * 60 + rng.range(-15, 15), 330 + rng.range(-10, 10)), rng.range(100, 150),
             rgb(0x8aa9c2), true);
    fillVertical(p, groundShape({{0, 330}, {400, 320}, {800, 335}}, 420), rgb(0xf4f8fd), rgb(0xdde7f3));
    for (int i = 0; i < 9; ++i) {
        const qreal x = i * 100 + rng.range(-20, 20);
        // With steps of 100 and a shift of at most 20, i = 3 to 6 land between 280 and 620 and are
        // skipped, while i = 2 (180 to 220) and i = 7 (680 to 720) stay. A skipped tree has used
        // up its draw for x, but not those for its height and place.
        if (x > 230 && x < 640)
            continue; // keep a clearing for the deer
        pine(p, QPointF(x, 380 + rng.range(-8, 8)), rng.range(170, 220), rgb(0x4f7f6a), true);
    }
    snowGround(p, {{0, 380}, {260, 372}, {520, 385}, {800, 374}});
    deer(p, QPointF(340, 468), 170, 1, true, false);
    deer(p, QPointF(640, 478), 140, -1, false, true);
    deer(p, QPointF(480, 492), 100, 1, false, false);
    rabbit(p, QPointF(235, 478), 50, 1);
    // Big pines close by frame the picture.
    pine(p, QPointF(-10, 560), 420, rgb(0x2e6b4f), true);
    // Its position is 30 beyond the right edge, as the other's is 10 beyond the left, so the edges
    // cut both trees. They come after the animals and would cover any that stood there.
    pine(p, QPointF(830, 560), 380, rgb(0x2a6449), true);
    // Tracks of a small animal: steps of 22 to the right, with y switching between 520 and 528.
    for (int i = 0; i < 8; ++i)
        softShadow(p, QPointF(560 + i * 22, 520 + (i % 2) * 8), 4, 3, 110);
    sparkles(p, QRectF(0, 390, 800, 170), 35, rng);
    snowfall(p, Whole, 110, rng, 1.2, 4);
}

// Nearly all sizes are shares of the walls' rectangle, so the cabin can be moved or resized
// through walls alone. The parts are painted from back to front: smoke and chimney, logs, windows
// and door, roof, skis. For walls 190 wide, roofH is 79.8.
void logCabin(QPainter& p, const QRectF& walls, Rng& rng)
{
    const qreal w = walls.width();
    const qreal roofH = w * 0.42;
    softShadow(p, QPointF(walls.center().x() + w * 0.1, walls.bottom()), w * 0.75, w * 0.08, 90);
    smoke(p, QPointF(walls.left() + w * 0.78, walls.top() - roofH * 0.8), w * 0.09, rng, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x8d6e63));
    // The chimney spans 0.72 w to 0.84 w, so its middle is at 0.78 w, just where the smoke was
    // placed. Change the two together.
    p.drawRect(QRectF(walls.left() + w * 0.72, walls.top() - roofH * 0.8, w * 0.12, roofH * 0.6));
    const int logs = 7;
    // Walls 112 high give logs of 16. Each sticks out by 0.03 w, or 5.7, at both ends, and the
    // corner radius of half its height makes the ends round.
    const qreal logH = walls.height() / logs;
    for (int i = 0; i < logs; ++i) {
        const QRectF log(walls.left() - w * 0.03, walls.top() + i * logH, w * 1.06, logH);
        QLinearGradient g(log.topLeft(), log.bottomLeft());
        g.setColorAt(0, rgb(0xc08552));
        g.setColorAt(1, rgb(0x8a5a33));
        p.setBrush(g);
        p.drawRoundedRect(log, logH / 2, logH / 2);
        p.setBrush(rgb(0xe8c9a0));
        p.drawEllipse(QPointF(log.left() + logH * 0.4, log.center().y()), logH * 0.42, logH * 0.42);
        p.drawEllipse(QPointF(log.right() - logH * 0.4, log.center().y()), logH * 0.42, logH * 0.42);
    }
    for (int i = 0; i < 2; ++i) {
        // The left window takes 0.12 w to 0.32 w and the right one 0.66 w to 0.86 w, which leaves
        // the middle free for the door at 0.41 w to 0.59 w.
        const QRectF win(walls.left() + w * (i ? 0.66 : 0.12), walls.top() + walls.height() * 0.22, w * 0.2,
                         walls.height() * 0.34);
        // Painted before the pane, so that the light shows around the window and not over it.
        glow(p, win.center(), w * 0.2, rgb(0xffcc66, 150));
        p.setPen(QPen(rgb(0x5d4037), 3));
        QLinearGradient g(win.topLeft(), win.bottomLeft());
        g.setColorAt(0, rgb(0xfff59d));
        g.setColorAt(1, rgb(0xffa726));
        p.setBrush(g);
        p.drawRect(win);
        p.drawLine(QPointF(win.center().x(), win.top()), QPointF(win.center().x(), win.bottom()));
        // Turns off the frame's pen for the snowy sill and, after the loop, for the door.
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0xffffff));
        p.drawRoundedRect(QRectF(win.left() - 4, win.bottom() - 2, win.width() + 8, 7), 3, 3);
    }
    p.setBrush(rgb(0x5d4037));
    p.drawRoundedRect(QRectF(walls.left() + w * 0.41, walls.bottom() - walls.height() * 0.62, w * 0.18,
                             walls.height() * 0.62),
                      6, 6);
    disc(p, QPointF(walls.left() + w * 0.55, walls.bottom() - walls.height() * 0.3), 3, rgb(0xffd54f));
    QPainterPath roof;
    // The outline runs over the outer edge of the roof and back along an inner one, so it fills a
    // band. At the ridge the band is 0.1 w thick, 19 for walls of 190.
    roof.moveTo(walls.left() - w * 0.14, walls.top() + 6);
    roof.lineTo(walls.center().x(), walls.top() - roofH);
    roof.lineTo(walls.right() + w * 0.14, walls.top() + 6);
    roof.quadTo(walls.right() + w * 0.1, walls.top() + w * 0.09, walls.right() - w * 0.05, walls.top() + w * 0.02);
    roof.lineTo(walls.center().x(), walls.top() - roofH + w * 0.1);
    roof.lineTo(walls.left() + w * 0.05, walls.top() + w * 0.02);
    roof.quadTo(walls.left() - w * 0.1, walls.top() + w * 0.09, walls.left() - w * 0.14, walls.top() + 6);
    roof.closeSubpath();
    fillVertical(p, roof, rgb(0xffffff), rgb(0xd5e4f5));
    // A pair of skis leaning by the door.
    p.save();
    // The origin goes to the foot of the skis on the ground, and the skis reach up from it by 0.5
    // w. Turning by -12 degrees then swings their tops to the left, against the wall: 95 long,
    // they lean about 20 sideways.
    p.translate(walls.right() + w * 0.07, walls.bottom());
    p.rotate(-12);
    p.setBrush(rgb(0xe53935));
    p.drawRoundedRect(QRectF(-4, -w * 0.5, 7, w * 0.5), 3, 3);
    p.setBrush(rgb(0x1e88e5));
    p.drawRoundedRect(QRectF(6, -w * 0.5, 7, w * 0.5), 3, 3);
    p.restore();
}

// 7: a cabin among the mountains at sunset.
void cabin(QPainter& p)
{
    Rng rng(707);
    fillVertical3(p, Whole, rgb(0x34478f), rgb(0xa86fae), rgb(0xffc07a), 0.58);
    stars(p, QRectF(0, 0, 800, 150), 30, rng);
    glow(p, QPointF(650, 300), 170, rgb(0xffe0a0, 140));
    mountain(p, QPointF(170, 150), 260, 360, rgb(0x7986cb), rgb(0x5c6bc0));
    mountain(p, QPointF(560, 110), 300, 360, rgb(0x8c7fc7), rgb(0x6f60b3));
    // The nearest mountain is painted last, over the other two.
    mountain(p, QPointF(360, 210), 210, 380, rgb(0x5c6bc0), rgb(0x3f51b5));
    fillVertical(p, groundShape({{0, 350}, {300, 335}, {800, 345}}, 440), rgb(0xe8eaf6), rgb(0xc5cae9));
    for (int i = 0; i < 12; ++i)
        pine(p, QPointF(i * 70 + rng.range(-12, 12), 372 + rng.range(-8, 8)), rng.range(70, 100),
             rgb(0x2f5d62), true);
    snowGround(p, {{0, 430}, {250, 395}, {480, 378}, {640, 392}, {800, 420}}, SceneHeight, rgb(0xd1d9f0));
    // The walls end at y = 412, below the snow edge of about 378 to 390 there, so the cabin stands
    // on the snow. The call also draws from rng for the smoke, so moving it changes the flakes
    // that follow.
    logCabin(p, QRectF(405, 300, 190, 112), rng);
    pine(p, QPointF(660, 450), 190, rgb(0x2e6b4f));
    pine(p, QPointF(730, 470), 150, rgb(0x357a58));
    pine(p, QPointF(350, 440), 150, rgb(0x2e6b4f));
    // A path of footsteps to the door.
    for (int i = 0; i < 8; ++i)
        softShadow(p, QPointF(500 - i * 9 + (i % 2) * 10, 425 + i * 16), 8 - i * 0.3, 4, 90);
    sparkles(p, QRectF(0, 440, 800, 120), 30, rng);
    snowfall(p, Whole, 60, rng, 1.2, 3.5, 210);
}

// 8: two children building an igloo.
void iglooDay(QPainter& p)
{
    Rng rng(808);
    fillVertical3(p, Whole, rgb(0x2196f3), rgb(0x90caf9), rgb(0xe3f2fd), 0.55);
    sun(p, QPointF(95, 90), 40);
    cloud(p, QPointF(620, 80), 200, rgb(0xffffff));
    cloud(p, QPointF(260, 160), 120, rgb(0xffffff));
    mountain(p, QPointF(720, 200), 200, 340, rgb(0xb0bec5), rgb(0x90a4ae));
    fillVertical(p, groundShape({{0, 320}, {280, 300}, {560, 320}, {800, 305}}, 420), rgb(0xf3f8fd),
                 rgb(0xd6e4f3));
    for (int i = 0; i < 5; ++i)
        pine(p, QPointF(30 + i * 60, 330 + rng.range(-5, 5)), rng.range(70, 95), rgb(0x2e7d4f));
    snowGround(p, {{0, 370}, {300, 360}, {600, 372}, {800, 362}});
    igloo(p, QPointF(520, 455), 150, -1);
    // Blocks waiting to be used.
    snowBlock(p, QRectF(680, 470, 56, 30));
    // The upper block bridges the gap between the lower two, which end at 736 and start at 740.
    // Its bottom at 472 reaches 2 below their tops at 470, so no background shows between them.
    snowBlock(p, QRectF(710, 442, 56, 30));
    snowBlock(p, QRectF(740, 470, 56, 30));
    snowBlock(p, QRectF(300, 470, 50, 28));
    ChildLook lifter;
    lifter.coat = rgb(0x43a047);
    lifter.hat = rgb(0xff7043);
    lifter.scarf = rgb(0xffeb3b);
    ChildPose lift;
    lift.leftArm = 160;
    lift.rightArm = 160;
    lift.leftLeg = 10;
    lift.rightLeg = 10;
    child(p, QPointF(380, 480), 135, lifter, lift);
    // The lifted block is centred on x = 380 like the child, but child() knows nothing of it:
    // whoever moves the child or changes its size must move the block by hand. It is painted
    // later, so it covers the hands where they meet.
    snowBlock(p, QRectF(349, 337, 62, 32));
    ChildLook helper;
    helper.coat = rgb(0xfdd835);
    helper.hat = rgb(0x3949ab);
    helper.scarf = rgb(0xe53935);
    helper.hair = rgb(0x212121);
    helper.skin = rgb(0xc68c62);
    ChildPose carry;
    carry.facing = -1;
    carry.leftArm = 75;
    carry.rightArm = -60;
    carry.leftLeg = 16;
    carry.rightLeg = -6;
    carry.lean = 8;
    child(p, QPointF(690, 450), 120, helper, carry);
    // Also placed by hand, to the left of the helper, who faces that way.
    snowBlock(p, QRectF(612, 366, 52, 28));
    sparkles(p, QRectF(0, 380, 800, 180), 40, rng);
    snowfall(p, Whole, 40, rng, 1.5, 4);
}

} // namespace

// Numbers 1 to 7 choose their scene; any other number, such as 0 or 9, gives the igloo just as 8
// does. The image has scale times as many pixels each way, while the scenes keep drawing in design
// units.
QImage winterScene(int number, int scale)
{
    QImage image(SceneWidth * scale, SceneHeight * scale, QImage::Format_RGB32);
    // A new QImage starts with undefined pixels, so it gets a known colour before the scene is
    // painted.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    designScale(p, scale);
    switch (number) {
    case 1: garden(p); break;
    case 2: sledging(p); break;
    case 3: village(p); break;
    case 4: penguins(p); break;
    case 5: skating(p); break;
    case 6: forest(p); break;
    case 7: cabin(p); break;
    default: iglooDay(p); break;
    }
    return image;
}

// Unlike winterScene this does not fill the image first, so the sky must cover all of it and must
// come before everything else. The ground lines are plain numbers and do not follow a change to
// GoodbyeWidth or GoodbyeHeight.
QImage goodbyeSnowman(int scale)
{
    QImage image(GoodbyeWidth * scale, GoodbyeHeight * scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    designScale(p, scale);
    Rng rng(909);
    const QRectF all(0, 0, GoodbyeWidth, GoodbyeHeight);
    fillVertical3(p, all, rgb(0x5aa9e6), rgb(0xb3dcf7), rgb(0xfce4ec), 0.7);
    sun(p, QPointF(195, 38), 18);
    cloud(p, QPointF(52, 40), 70, rgb(0xffffff));
    fillVertical(p, groundShape({{0, 170}, {120, 160}, {233, 172}}, 241), rgb(0xf1f6fc), rgb(0xd3e2f3));
    pine(p, QPointF(22, 185), 70, rgb(0x2e7d4f));
    pine(p, QPointF(205, 190), 80, rgb(0x2e7d4f));
    fillVertical(p, groundShape({{0, 205}, {120, 196}, {233, 206}}, 241), rgb(0xffffff), rgb(0xdbe8f6));
    SnowmanLook look;
    look.beanie = true;
    look.hat = rgb(0xe53935);
    look.hatBand = rgb(0xffffff);
    look.scarf = rgb(0x43a047);
    look.scarfStripe = rgb(0xffeb3b);
    look.leftArm = 115;
    look.rightArm = 155;
    snowman(p, QPointF(112, 228), 190, look);
    robin(p, QPointF(60, 132), 16, 1);
    snowfall(p, all, 30, rng, 1, 2.6);
    return image;
}

} // namespace kwolte::picturegen

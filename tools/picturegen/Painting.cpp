/*
 * Draws a winter landscape and its figures from gradients and curves, all through the painter that
 * the caller passes in. Figures take a point on the ground and a size, and their parts are
 * fractions of that size, so one number rescales them; y grows downwards, so heights are
 * subtracted. Parts are painted from back to front, and later ones hide the joints of earlier
 * ones. Small helpers such as disc(), glow() and the path form of fillVertical() leave their pen
 * and brush set, and following steps build on that. Scattered things take their places from the
 * caller's Rng.
 */
#include "Painting.h"

#include "Rng.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

namespace kwolte::picturegen {

namespace {

// These colours are built by calling rgb() while the program starts, so a static initialiser in
// another file must not draw with functions that use them: it could run before they are set.
const QColor Coal = rgb(0x263238);
const QColor Carrot = rgb(0xff8f00);
const QColor Twig = rgb(0x6d4c2f);
const QColor Snow = rgb(0xffffff);
const QColor SnowEdge = rgb(0xa9c3de);

// Direction of a limb: 0 degrees hangs straight down, 90 points outwards,
// 180 straight up; side -1 is the figure's left on the picture.
QPointF limbEnd(QPointF from, int side, qreal degrees, qreal length)
{
    // y runs downwards, so the cosine goes down and the sine sideways. With length 10, side -1 and
    // 30 degrees the end lies 5 to the left and 8.66 below from; at 90 degrees it lies level with
    // it.
    const qreal a = qDegreesToRadians(degrees);
    return from + QPointF(side * std::sin(a) * length, std::cos(a) * length);
}

// Leaves its round pen set on the painter, so a caller that fills a shape next must choose its own
// pen first. The round caps reach half the width beyond both ends, which closes the joints between
// limbs.
void thickLine(QPainter& p, QPointF a, QPointF b, const QColor& colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, b);
}

// Leaves the painter without a pen and with this colour as brush. Several figures count on the
// missing pen for the shapes that follow, so a pen set here would give those shapes outlines.
void disc(QPainter& p, QPointF centre, qreal radius, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
}

void snowBall(QPainter& p, QPointF centre, qreal radius)
{
    // The light comes from the upper left: the gradient's middle is shifted that way, and its
    // radius of 1.45 still reaches the far lower right edge. The outline grows with the ball but
    // never gets thinner than 0.8: radius 40 gives 1.4, radius 20 would give 0.7 and gets 0.8.
    QRadialGradient g(centre + QPointF(-0.35 * radius, -0.4 * radius), radius * 1.45);
    g.setColorAt(0, Snow);
    g.setColorAt(0.55, rgb(0xf1f7fd));
    g.setColorAt(1, rgb(0xbcd3ec));
    p.setBrush(g);
    p.setPen(QPen(SnowEdge, qMax<qreal>(0.8, radius * 0.035)));
    p.drawEllipse(centre, radius, radius);
}

void stickArm(QPainter& p, QPointF shoulder, int side, qreal degrees, qreal length, qreal width)
{
    const QPointF end = limbEnd(shoulder, side, degrees, length);
    thickLine(p, shoulder, end, Twig, width);
    // The twigs leave the arm at 72 percent of its length and spread 38 degrees to one side and 32
    // to the other, so the arm itself forms the middle finger. Both are measured with limbEnd()
    // from the arm's own angle, so the hand turns with the arm.
    const QPointF fork = shoulder + (end - shoulder) * 0.72;
    thickLine(p, fork, limbEnd(fork, side, degrees + 38, length * 0.26), Twig, width * 0.7);
    thickLine(p, fork, limbEnd(fork, side, degrees - 32, length * 0.22), Twig, width * 0.7);
}

} // namespace

void designScale(QPainter& p, int scale)
{
    // Scale 1 leaves the painter untouched, so the design-size files keep their bytes.
    if (scale != 1)
        p.scale(scale, scale);
}

QColor rgb(unsigned hex, int alpha)
{
    // hex is 0xRRGGBB and its top byte is ignored; the opacity comes only from alpha. 0xff8f00
    // gives red 255, green 143 and blue 0.
    return QColor((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff, alpha);
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    // t 0 gives a and t 1 gives b; t is not clamped, so callers keep it within 0 to 1. Alpha is
    // mixed as well: a colour with alpha 100 mixed at 0.45 with an opaque one ends near alpha 170.
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Runs a curve through all the points in their order. Each stretch is a cubic whose handles are a
// sixth of the distance between the neighbours on either side, so direction carries on smoothly
// from one stretch to the next. No points give an empty path, one point only a start position.
QPainterPath smoothCurve(const QVector<QPointF>& pts)
{
    QPainterPath path;
    if (pts.isEmpty())
        return path;
    path.moveTo(pts.first());
    for (int i = 0; i + 1 < pts.size(); ++i) {
        // The ends have no outer neighbour, so the index is clamped and the end point counts
        // twice. For (0,0), (6,0), (12,6) the first stretch gets p0 = p1 = (0,0), and its handles
        // become (1,0) and (4,-1).
        const QPointF p0 = pts[qMax(0, i - 1)];
        const QPointF p1 = pts[i];
        const QPointF p2 = pts[i + 1];
        const QPointF p3 = pts[qMin(int(pts.size()) - 1, i + 2)];
        path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
    }
    return path;
}

QPainterPath groundShape(const QVector<QPointF>& top, qreal bottom)
{
    // top must hold at least one point, because first() and last() are read below. Its line is
    // carried down to bottom at both ends and closed, which turns a ridge into an area that can be
    // filled.
    QPainterPath path = smoothCurve(top);
    path.lineTo(top.last().x(), bottom);
    path.lineTo(top.first().x(), bottom);
    path.closeSubpath();
    return path;
}

void fillVertical(QPainter& p, const QRectF& rect, const QColor& top, const QColor& bottom)
{
    // fillRect takes the gradient directly, so unlike the form for paths this one leaves the
    // painter's pen and brush alone.
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(rect, g);
}

void fillVertical(QPainter& p, const QPainterPath& path, const QColor& top, const QColor& bottom)
{
    // The gradient spans the shape's own bounding box, so both end colours are used in full at any
    // size. It is laid in the painter's current coordinates and therefore tilts with a rotated
    // figure. Afterwards the painter has no pen and keeps this gradient as brush.
    const QRectF r = path.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
}

void fillVertical3(QPainter& p, const QRectF& rect, const QColor& top, const QColor& middle,
                   const QColor& bottom, qreal middleAt)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    // middleAt is a share of the height from 0 at the top to 1 at the bottom, the range that
    // setColorAt accepts.
    g.setColorAt(middleAt, middle);
    g.setColorAt(1, bottom);
    p.fillRect(rect, g);
}

void glow(QPainter& p, QPointF centre, qreal radius, const QColor& colour)
{
    // The outer stop is the same colour with alpha 0, so the disc fades out completely at radius
    // and shows no rim. The colour's own alpha sets the strength in the middle. The pen is off
    // afterwards and the gradient stays as brush.
    QRadialGradient g(centre, radius);
    g.setColorAt(0, colour);
    QColor clear = colour;
    clear.setAlpha(0);
    g.setColorAt(1, clear);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

void softShadow(QPainter& p, QPointF centre, qreal rx, qreal ry, int alpha)
{
    // A round glow is squashed into an ellipse by scaling y: rx 30 and ry 6 give a factor of 0.2.
    // rx must not be zero. Because of save() and restore() the caller's pen and brush survive,
    // which glow() alone would replace.
    p.save();
    p.translate(centre);
    p.scale(1, ry / rx);
    glow(p, QPointF(0, 0), rx, rgb(0x3a5a8c, alpha));
    p.restore();
}

void sun(QPainter& p, QPointF centre, qreal radius)
{
    // The halo reaches 3.2 times the radius and is painted first, so that the disc covers its
    // bright middle. The shading is shifted to the upper left, as on the other round shapes.
    glow(p, centre, radius * 3.2, rgb(0xfff3b0, 150));
    QRadialGradient g(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    g.setColorAt(0, rgb(0xfffde7));
    g.setColorAt(0.5, rgb(0xffe066));
    g.setColorAt(1, rgb(0xffb300));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

void moon(QPainter& p, QPointF centre, qreal radius)
{
    glow(p, centre, radius * 3.0, rgb(0xfff8d6, 90));
    QPainterPath full;
    full.addEllipse(centre, radius, radius);
    QPainterPath bite;
    // The second circle is a little smaller and lies up and to the right, so the crescent is
    // thickest at the lower left. Subtracting it, and not painting it in a sky colour, lets the
    // halo and the sky show through.
    bite.addEllipse(centre + QPointF(radius * 0.55, -radius * 0.25), radius * 0.92, radius * 0.92);
    QRadialGradient g(centre - QPointF(radius * 0.4, 0), radius * 1.2);
    g.setColorAt(0, rgb(0xfffde8));
    g.setColorAt(1, rgb(0xffe9a0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(full.subtracted(bite));
}

// Scatters count stars over area. Each one takes four numbers from rng for place, size and
// brightness, so changing count or the number of draws also shifts what later drawing with the
// same generator gets.
void stars(QPainter& p, const QRectF& area, int count, Rng& rng)
{
    for (int i = 0; i < count; ++i) {
        const QPointF c(rng.range(area.left(), area.right()), rng.range(area.top(), area.bottom()));
        const qreal r = rng.range(0.8, 2.2);
        const int alpha = int(rng.range(150, 255));
        glow(p, c, r * 3, rgb(0xfffbe0, alpha / 2));
        disc(p, c, r * 0.7, rgb(0xfffbe0, alpha));
        // Only the largest stars get spikes. At r 2 the core has radius 1.4 and the spikes reach 6
        // each way, just as far as the glow behind them.
        if (r > 1.8) {
            p.setPen(QPen(rgb(0xfffbe0, alpha), 0.9));
            p.drawLine(c - QPointF(r * 3, 0), c + QPointF(r * 3, 0));
            p.drawLine(c - QPointF(0, r * 3), c + QPointF(0, r * 3));
        }
    }
}

void cloud(QPainter& p, QPointF c, qreal w, const QColor& colour)
{
    // Three puffs and a flat bar for the underside, all as shares of w; together they span about
    // 0.9 of it.
    QPainterPath path;
    path.addEllipse(c + QPointF(-0.28 * w, 0.02 * w), 0.2 * w, 0.13 * w);
    path.addEllipse(c + QPointF(-0.06 * w, -0.08 * w), 0.22 * w, 0.19 * w);
    path.addEllipse(c + QPointF(0.2 * w, -0.02 * w), 0.19 * w, 0.15 * w);
    path.addRoundedRect(QRectF(c.x() - 0.44 * w, c.y() - 0.02 * w, 0.86 * w, 0.13 * w), 0.06 * w,
                        0.06 * w);
    path.setFillRule(Qt::WindingFill);
    // Merging matters for see-through colours: each point is painted once, while separate puffs
    // would show darker where they overlap. The underside is mixed towards a cool blue.
    const QPainterPath outline = path.simplified();
    fillVertical(p, outline, colour, mix(colour, rgb(0xb8cbe4), 0.45));
}

void snowflake(QPainter& p, QPointF c, qreal r, const QColor& colour, qreal width)
{
    p.save();
    p.translate(c);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    // One arm with two pairs of side twigs is drawn straight up and the painter is turned by 60
    // degrees after each. Six turns make a full circle, and restore() also gives the caller's pen
    // back.
    for (int i = 0; i < 6; ++i) {
        p.drawLine(QPointF(0, 0), QPointF(0, -r));
        p.drawLine(QPointF(0, -r * 0.55), QPointF(-r * 0.26, -r * 0.78));
        p.drawLine(QPointF(0, -r * 0.55), QPointF(r * 0.26, -r * 0.78));
        p.drawLine(QPointF(0, -r * 0.25), QPointF(-r * 0.16, -r * 0.4));
        p.drawLine(QPointF(0, -r * 0.25), QPointF(r * 0.16, -r * 0.4));
        p.rotate(60);
    }
    p.restore();
}

void snowfall(QPainter& p, const QRectF& area, int count, Rng& rng, qreal minR, qreal maxR, int alpha)
{
    for (int i = 0; i < count; ++i) {
        const QPointF c(rng.range(area.left(), area.right()), rng.range(area.top(), area.bottom()));
        const qreal r = rng.range(minR, maxR);
        // Only flakes near the top of the range become crystals, and only if that range goes
        // beyond 3. With maxR 4 a flake of 3.5 passes the limit of 3.4 and is drawn as a crystal
        // of radius 5.6; with maxR 3 all of them stay soft dots.
        if (r > maxR * 0.85 && maxR > 3) {
            snowflake(p, c, r * 1.6, rgb(0xffffff, alpha), qMax<qreal>(0.9, r * 0.22));
        } else {
            glow(p, c, r * 1.8, rgb(0xffffff, alpha / 3));
            disc(p, c, r, rgb(0xffffff, alpha));
        }
    }
}

void pine(QPainter& p, QPointF base, qreal h, const QColor& green, bool snowy)
{
    const qreal x = base.x();
    const qreal y = base.y();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x6d4c2f));
    // The trunk is 0.16 h high and the lowest tier starts at 0.12 h, so the top of the trunk
    // always disappears behind the branches.
    p.drawRect(QRectF(x - h * 0.045, y - h * 0.16, h * 0.09, h * 0.16));
    const int tiers = 4;
    for (int i = 0; i < tiers; ++i) {
        // The tiers go from the ground up, each one narrower and painted over the tip of the one
        // below. With h 100 the first runs from 12 to 50 above the base with half width 36, the
        // last from 72 to 99.5 with half width 13.5, so the tip ends almost exactly at h.
        const qreal bottom = y - h * (0.12 + 0.2 * i);
        const qreal top = y - h * (0.5 + 0.165 * i);
        const qreal half = h * (0.36 - 0.075 * i);
        QPainterPath tier;
        tier.moveTo(x, top);
        tier.quadTo(x + half * 0.35, bottom - (bottom - top) * 0.45, x + half, bottom);
        tier.quadTo(x, bottom + h * 0.05, x - half, bottom);
        tier.quadTo(x - half * 0.35, bottom - (bottom - top) * 0.45, x, top);
        QLinearGradient g(x - half, 0, x + half, 0);
        g.setColorAt(0, green.lighter(118));
        g.setColorAt(1, green.darker(135));
        // Set anew for each tier, because the snow of the tier before has left a white brush
        // behind.
        p.setBrush(g);
        p.drawPath(tier);
        if (snowy) {
            QPainterPath cap;
            // The snow cap ends 42 percent of the way up the tier in a wavy lower edge. It has to
            // be painted inside the loop, so that the next tier can cover its upper part.
            const qreal capY = bottom - (bottom - top) * 0.42;
            cap.moveTo(x, top);
            cap.quadTo(x + half * 0.3, capY - (bottom - top) * 0.1, x + half * 0.62, capY + h * 0.01);
            cap.quadTo(x + half * 0.4, capY + h * 0.03, x + half * 0.2, capY - h * 0.005);
            cap.quadTo(x, capY + h * 0.04, x - half * 0.25, capY);
            cap.quadTo(x - half * 0.45, capY + h * 0.035, x - half * 0.62, capY + h * 0.012);
            cap.quadTo(x - half * 0.3, capY - (bottom - top) * 0.1, x, top);
            p.setBrush(rgb(0xf7fbff));
            p.drawPath(cap);
            QPainterPath brim;
            brim.moveTo(x - half * 1.02, bottom + h * 0.005);
            brim.quadTo(x, bottom + h * 0.06, x + half * 1.02, bottom + h * 0.005);
            brim.quadTo(x, bottom + h * 0.02, x - half * 1.02, bottom + h * 0.005);
            p.setBrush(rgb(0xeaf3fc));
            p.drawPath(brim);
        }
    }
}

namespace {

void branch(QPainter& p, QPointF from, qreal angle, qreal length, qreal width, int depth,
            const QColor& bark)
{
    // Angle 0 points straight up and positive angles lean right, which is why the cosine is
    // negated here, unlike in limbEnd().
    const qreal a = qDegreesToRadians(angle);
    const QPointF to = from + QPointF(std::sin(a) * length, -std::cos(a) * length);
    thickLine(p, from, to, bark, width);
    // Snow lies only on limbs thicker than 2.2. A tree of height 100 starts at 7 and goes on with
    // 4.34, 2.69 and 1.67, so its first three levels carry snow and the thin twigs stay bare.
    if (width > 2.2)
        thickLine(p, from + QPointF(0, -width * 0.3), to + QPointF(0, -width * 0.3), rgb(0xf7fbff),
                  width * 0.35);
    // depth is the only thing that ends the recursion, so it must start at zero or above. Each
    // step doubles the limbs: depth 4 draws 1 + 2 + 4 + 8 + 16 = 31.
    if (depth == 0)
        return;
    // The two children differ slightly in angle and length, which keeps the tree from looking
    // mirrored. The fork is wider near the trunk: at depth 4 it opens to -34 and +32 degrees, at
    // depth 1 to -28 and +26.
    branch(p, to, angle - 26 - depth * 2, length * 0.72, width * 0.62, depth - 1, bark);
    branch(p, to, angle + 24 + depth * 2, length * 0.68, width * 0.62, depth - 1, bark);
}

} // namespace

void bareTree(QPainter& p, QPointF base, qreal h, const QColor& bark)
{
    // The trunk takes 0.38 of h and the four levels above it add the rest of the crown; the width
    // follows h too, so a small tree gets less snow from branch().
    branch(p, base, 0, h * 0.38, h * 0.07, 4, bark);
}

void bush(QPainter& p, QPointF base, qreal w, const QColor& green)
{
    const qreal x = base.x();
    const qreal y = base.y();
    QPainterPath body;
    // The lumps reach just below base.y, by about 0.02 w, so the bush seems to stand in the snow
    // and not on top of it.
    body.addEllipse(QPointF(x - w * 0.22, y - w * 0.18), w * 0.26, w * 0.2);
    body.addEllipse(QPointF(x + w * 0.05, y - w * 0.27), w * 0.27, w * 0.26);
    body.addEllipse(QPointF(x + w * 0.27, y - w * 0.15), w * 0.22, w * 0.17);
    body.setFillRule(Qt::WindingFill);
    fillVertical(p, body.simplified(), green.lighter(115), green.darker(140));
    QPainterPath snow;
    // These caps do not overlap one another, so the default fill rule leaves no holes and no
    // merging is needed. The pen is still off from fillVertical().
    snow.addEllipse(QPointF(x - w * 0.22, y - w * 0.33), w * 0.2, w * 0.07);
    snow.addEllipse(QPointF(x + w * 0.05, y - w * 0.48), w * 0.22, w * 0.08);
    snow.addEllipse(QPointF(x + w * 0.28, y - w * 0.28), w * 0.16, w * 0.06);
    p.setBrush(rgb(0xf7fbff));
    p.drawPath(snow);
}

void mountain(QPainter& p, QPointF peak, qreal half, qreal baseY, const QColor& rock, const QColor& shade)
{
    // h is the distance from peak down to baseY, so peak must lie above the base. The heights
    // below are shares of it, the sideways ones shares of half.
    const qreal h = baseY - peak.y();
    QPainterPath body;
    body.moveTo(peak.x() - half, baseY);
    body.lineTo(peak.x() - half * 0.1, peak.y() + h * 0.04);
    body.quadTo(peak.x(), peak.y() - h * 0.01, peak.x() + half * 0.1, peak.y() + h * 0.05);
    body.lineTo(peak.x() + half, baseY);
    body.closeSubpath();
    fillVertical(p, body, rock.lighter(110), rock);
    QPainterPath right;
    right.moveTo(peak.x() + half * 0.05, peak.y() + h * 0.02);
    right.lineTo(peak.x() + half, baseY);
    right.lineTo(peak.x() + half * 0.2, baseY);
    right.closeSubpath();
    p.setBrush(shade);
    // The darker flank is cut to the mountain's own outline, so the rounded summit keeps its
    // shape. The brush can be used at once because fillVertical() has switched the pen off.
    p.drawPath(right.intersected(body));
    QPainterPath cap;
    // The snow line lies 36 percent down from the peak, and the following points jump above and
    // below it for a jagged edge. Its top repeats the summit curve of the body, so a change to
    // that curve belongs in both places.
    const qreal capY = peak.y() + h * 0.36;
    cap.moveTo(peak.x() - half * 0.1, peak.y() + h * 0.04);
    cap.quadTo(peak.x(), peak.y() - h * 0.01, peak.x() + half * 0.1, peak.y() + h * 0.05);
    cap.lineTo(peak.x() + half * 0.36, capY);
    cap.lineTo(peak.x() + half * 0.2, capY - h * 0.06);
    cap.lineTo(peak.x() + half * 0.08, capY + h * 0.03);
    cap.lineTo(peak.x() - half * 0.08, capY - h * 0.07);
    cap.lineTo(peak.x() - half * 0.2, capY + h * 0.02);
    cap.lineTo(peak.x() - half * 0.36, capY - h * 0.02);
    cap.closeSubpath();
    fillVertical(p, cap.intersected(body), rgb(0xffffff), rgb(0xdbe8f6));
}

void snowman(QPainter& p, QPointF base, qreal h, const SnowmanLook& look)
{
    p.save();
    // The three radii and their overlaps are shares of h. For h 200 they are 43, 31.6 and 23.6,
    // and the centres lie about 42, 102 and 148 above the base. The bare head ends near 171; the
    // rest of h is room for a hat.
    const qreal r1 = 0.215 * h;
    const qreal r2 = 0.158 * h;
    const qreal r3 = 0.118 * h;
    const qreal x = base.x();
    const QPointF c1(x, base.y() - r1 * 0.97);
    const QPointF c2(x, c1.y() - r1 - r2 * 0.55);
    const QPointF c3(x, c2.y() - r2 - r3 * 0.6);
    softShadow(p, QPointF(x + r1 * 0.3, base.y() - r1 * 0.05), r1 * 1.5, r1 * 0.3, 80);

    const qreal armWidth = qMax<qreal>(1.2, h * 0.024);
    // The arms go before the balls: each shoulder lies inside the middle ball, about 0.8 of its
    // radius from the centre, so the ball painted afterwards hides where the stick begins.
    stickArm(p, QPointF(x - r2 * 0.75, c2.y() - r2 * 0.25), -1, look.leftArm, h * 0.27, armWidth);
    stickArm(p, QPointF(x + r2 * 0.75, c2.y() - r2 * 0.25), 1, look.rightArm, h * 0.27, armWidth);

    snowBall(p, c1, r1);
    snowBall(p, c2, r2);
    // Three buttons go down the middle ball at -0.2, 0.16 and 0.52 of its radius, and a fourth
    // sits on the lower ball, below the part that the middle ball covers.
    for (int i = 0; i < 3; ++i)
        disc(p, QPointF(x, c2.y() - r2 * 0.2 + i * r2 * 0.36), r2 * 0.1, Coal);
    disc(p, QPointF(x, c1.y() - r1 * 0.45), r1 * 0.075, Coal);

    // The head follows the middle ball so that it overlaps it, and the scarf comes later still, so
    // that it hides the joint.
    snowBall(p, c3, r3);

    // The scarf sits over the chin, its loose end hangs over the belly.
    p.setPen(Qt::NoPen);
    const QRectF band(x - r3 * 0.95, c3.y() + r3 * 0.68, r3 * 1.9, r3 * 0.42);
    QLinearGradient sg(band.topLeft(), band.bottomLeft());
    sg.setColorAt(0, look.scarf.lighter(120));
    sg.setColorAt(1, look.scarf.darker(120));
    p.setBrush(sg);
    p.drawRoundedRect(band, r3 * 0.2, r3 * 0.2);
    // Only the hanging end is turned, about the point where it leaves the band; the negative angle
    // swings it to the right. restore() also brings back the band's gradient, so the stripe colour
    // has to be set once more after it.
    p.save();
    p.translate(x + r3 * 0.45, band.bottom() - r3 * 0.1);
    p.rotate(-12);
    const QRectF tail(-r3 * 0.2, 0, r3 * 0.42, r3 * 1.05);
    p.setBrush(look.scarf);
    p.drawRoundedRect(tail, r3 * 0.12, r3 * 0.12);
    p.setBrush(look.scarfStripe);
    p.drawRect(QRectF(tail.left(), tail.top() + tail.height() * 0.35, tail.width(), tail.height() * 0.14));
    p.drawRect(QRectF(tail.left(), tail.top() + tail.height() * 0.62, tail.width(), tail.height() * 0.14));
    p.restore();
    p.setBrush(look.scarfStripe);
    p.drawRect(QRectF(band.left() + band.width() * 0.25, band.top(), band.width() * 0.1, band.height()));
    p.drawRect(QRectF(band.left() + band.width() * 0.62, band.top(), band.width() * 0.1, band.height()));

    // Face.
    const qreal eyeR = r3 * 0.12;
    for (int side : {-1, 1}) {
        const QPointF eye(x + side * r3 * 0.36, c3.y() - r3 * 0.2);
        // A closed eye is an arc from 200 over 140 degrees, the lower part of an ellipse, so the
        // lid curves downwards. An open eye is a disc with a white glint at the upper left, where
        // the light comes from.
        if (look.eyesClosed) {
            p.setPen(QPen(Coal, qMax<qreal>(1.0, eyeR * 0.7), Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(eye.x() - eyeR * 1.3, eye.y() - eyeR * 1.4, eyeR * 2.6, eyeR * 2.2), 200 * 16,
                      140 * 16);
        } else {
            disc(p, eye, eyeR, Coal);
            disc(p, eye + QPointF(-eyeR * 0.35, -eyeR * 0.35), eyeR * 0.35, rgb(0xffffff));
        }
    }
    glow(p, QPointF(x - r3 * 0.58, c3.y() + r3 * 0.22), r3 * 0.28, rgb(0xff8a80, 120));
    glow(p, QPointF(x + r3 * 0.58, c3.y() + r3 * 0.22), r3 * 0.28, rgb(0xff8a80, 120));
    QPainterPath nose;
    // The carrot points to the right in any case; the look has no say in it. It is painted after
    // the eyes and cheeks, so that it lies over them.
    nose.moveTo(x - r3 * 0.05, c3.y() - r3 * 0.06);
    nose.lineTo(x + r3 * 0.85, c3.y() + r3 * 0.1);
    nose.lineTo(x - r3 * 0.05, c3.y() + r3 * 0.2);
    nose.closeSubpath();
    QLinearGradient ng(x, c3.y() - r3 * 0.06, x, c3.y() + r3 * 0.2);
    ng.setColorAt(0, Carrot.lighter(120));
    ng.setColorAt(1, Carrot.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(ng);
    p.drawPath(nose);
    for (int i = 0; i < 5; ++i) {
        // Five pebbles on the lower half of an ellipse. At 210 degrees the height is 0.28 + 0.11 =
        // 0.39 of r3 below the head's centre, at 270 it is 0.28 + 0.22 = 0.50, so the middle hangs
        // lowest and the mouth smiles.
        const qreal a = qDegreesToRadians(210.0 + i * 30.0);
        disc(p, QPointF(x + std::cos(a) * -r3 * 0.5, c3.y() + r3 * 0.28 - std::sin(a) * r3 * 0.22),
             r3 * 0.065, Coal);
    }

    // beanie counts only together with wearsHat; without wearsHat the head stays bare whatever the
    // other hat fields say.
    if (look.wearsHat && look.beanie) {
        p.save();
        // The hat is drawn about its own origin, so hatTilt turns it on the head. hatLift is a
        // share of h: 0.1 raises the hat of a 200 high snowman by 20.
        p.translate(x, c3.y() - r3 * 0.4 - look.hatLift * h);
        p.rotate(look.hatTilt);
        QPainterPath cap;
        const QRectF capRect(-r3 * 1.04, -r3 * 1.2, r3 * 2.08, r3 * 2.1);
        cap.moveTo(capRect.left(), -r3 * 0.3);
        // Starting at 180 degrees and sweeping by -180 goes over the top to the right side, which
        // gives a dome; a positive sweep would give a bowl. The straight lower edge disappears
        // under the band painted afterwards.
        cap.arcTo(capRect, 180, -180);
        cap.closeSubpath();
        fillVertical(p, cap, look.hat.lighter(118), look.hat.darker(110));
        p.setPen(QPen(look.hat.darker(125), qMax<qreal>(0.8, r3 * 0.05)));
        // Five knitted ribs, closer together at the top than at the band. The outer ones end
        // lower, by 0.12 of r3 per step, so that they stay within the round cap.
        for (int i = -2; i <= 2; ++i)
            p.drawLine(QPointF(i * r3 * 0.32, -r3 * 0.42), QPointF(i * r3 * 0.26, -r3 * 0.95 + std::abs(i) * r3 * 0.12));
        p.setPen(Qt::NoPen);
        p.setBrush(look.hatBand);
        p.drawRoundedRect(QRectF(-r3 * 1.1, -r3 * 0.5, r3 * 2.2, r3 * 0.38), r3 * 0.16, r3 * 0.16);
        disc(p, QPointF(0, -r3 * 1.28), r3 * 0.3, look.hatBand.lighter(115));
        p.restore();
    } else if (look.wearsHat) {
        p.save();
        const QPointF brim(x, c3.y() - r3 * 0.72 - look.hatLift * h);
        p.translate(brim);
        p.rotate(look.hatTilt);
        QLinearGradient hg(-r3 * 0.55, 0, r3 * 0.55, 0);
        hg.setColorAt(0, look.hat.lighter(160));
        hg.setColorAt(0.4, look.hat);
        hg.setColorAt(1, look.hat.darker(130));
        p.setPen(Qt::NoPen);
        p.setBrush(hg);
        p.drawRoundedRect(QRectF(-r3 * 0.58, -r3 * 1.05, r3 * 1.16, r3 * 1.05), r3 * 0.1, r3 * 0.1);
        p.setBrush(look.hatBand);
        p.drawRect(QRectF(-r3 * 0.58, -r3 * 0.38, r3 * 1.16, r3 * 0.24));
        p.setBrush(hg);
        // The brim comes after the crown and covers its flat lower edge. Its centre is the hat's
        // origin, so lift and tilt carry crown and brim along together.
        p.drawEllipse(QPointF(0, 0), r3 * 0.95, r3 * 0.17);
        p.restore();
    }
    p.restore();
}

void child(QPainter& p, QPointF base, qreal h, const ChildLook& look, const ChildPose& pose)
{
    p.save();
    p.translate(base);
    // facing is used as a factor of 1 or -1: it turns x offsets and angles towards the side the
    // child looks to. A positive lean therefore always tips the figure forwards, about the ground
    // point.
    const int f = pose.facing;
    p.rotate(f * pose.lean);

    // Standing hips lie 0.33 h above the base and the leg is 0.3 h long, so the boot's sole lands
    // on base.y. Sitting puts the hips almost on the ground instead. Shoulders, head and coat are
    // measured from the hips and come down with them.
    const qreal hipY = pose.sitting ? -0.03 * h : -0.33 * h;
    const qreal shoulderY = hipY - 0.31 * h;
    const QPointF headC(f * 0.012 * h, shoulderY - 0.115 * h);
    const qreal headR = 0.125 * h;
    const qreal limb = 0.088 * h;

    // Legs first: the coat covers their tops.
    auto boot = [&](QPointF at, qreal angle) {
        p.save();
        p.translate(at);
        p.rotate(angle);
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0x4e342e));
        p.drawRoundedRect(QRectF(-0.05 * h + f * 0.02 * h, -0.035 * h, 0.1 * h, 0.065 * h), 0.03 * h,
                          0.03 * h);
        if (pose.skates) {
            p.setPen(QPen(rgb(0x90a4ae), qMax<qreal>(1.0, 0.014 * h), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(-0.07 * h + f * 0.02 * h, 0.045 * h), QPointF(0.08 * h + f * 0.02 * h, 0.045 * h));
            p.drawLine(QPointF(-0.03 * h, 0.03 * h), QPointF(-0.03 * h, 0.045 * h));
            p.drawLine(QPointF(0.05 * h, 0.03 * h), QPointF(0.05 * h, 0.045 * h));
        }
        p.restore();
    };
    if (pose.sitting) {
        // The far leg goes first and a shade darker, the near one over it. Both bend at a raised
        // knee, and the boots are turned by 70 degrees so that the toes point up.
        for (int i = 0; i < 2; ++i) {
            const qreal dy = -0.02 * h * i;
            const QPointF hip(f * 0.02 * h, hipY + dy);
            const QPointF knee(f * 0.17 * h, hipY - 0.07 * h + dy);
            const QPointF foot(f * 0.3 * h, hipY - 0.01 * h + dy);
            const QColor c = i ? look.trousers : look.trousers.darker(115);
            p.setPen(QPen(c, limb, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // An open path would be filled between hip and foot, so the brush must be off.
            p.setBrush(Qt::NoBrush);
            QPainterPath leg;
            leg.moveTo(hip);
            leg.lineTo(knee);
            leg.lineTo(foot);
            p.drawPath(leg);
            boot(foot + QPointF(f * 0.02 * h, 0), f * -70);
        }
    } else {
        for (int side : {-1, 1}) {
            const QPointF hip(side * 0.055 * h, hipY);
            // leftLeg belongs to the left side of the picture, not to the child's own left, and
            // the same goes for the arms. The angle is measured outwards from straight down, as in
            // limbEnd().
            const qreal angle = side < 0 ? pose.leftLeg : pose.rightLeg;
            const QPointF foot = limbEnd(hip, side, angle, 0.3 * h);
            thickLine(p, hip, foot, side == f ? look.trousers : look.trousers.darker(112), limb);
            // The boot follows 60 percent of the leg's swing: a leg spread by 30 degrees turns it
            // by 18, which keeps the sole flatter than the leg.
            boot(foot + QPointF(0, 0.004 * h), -side * angle * 0.6);
        }
    }

    // Draws one sleeve from the shoulder on the given side and a mitten in the hat's colour. It is
    // called twice, before and after the coat, which is what puts one arm behind the body and the
    // other in front.
    auto arm = [&](int side, qreal degrees) {
        const QPointF shoulder(side * 0.115 * h, shoulderY + 0.04 * h);
        const QPointF hand = limbEnd(shoulder, side, degrees, 0.26 * h);
        thickLine(p, shoulder, hand, look.coat.darker(112), limb * 0.95);
        disc(p, hand, 0.048 * h, look.hat);
    };
    // The arm further from the viewer goes behind the body.
    arm(-f, f > 0 ? pose.leftArm : pose.rightArm);

    QPainterPath coat;
    // The coat runs from narrow shoulders to a wider hem below the hips, so it covers the upper
    // ends of both legs. Its outline is symmetrical; only the button line and the buttons move to
    // the side faced.
    coat.moveTo(-0.12 * h, shoulderY);
    coat.quadTo(0, shoulderY - 0.035 * h, 0.12 * h, shoulderY);
    coat.quadTo(0.165 * h, hipY - 0.1 * h, 0.17 * h, hipY + 0.05 * h);
    coat.quadTo(0, hipY + 0.085 * h, -0.17 * h, hipY + 0.05 * h);
    coat.quadTo(-0.165 * h, hipY - 0.1 * h, -0.12 * h, shoulderY);
    fillVertical(p, coat, look.coat.lighter(112), look.coat.darker(118));
    p.setPen(QPen(look.coat.darker(140), qMax<qreal>(0.8, 0.012 * h)));
    p.drawLine(QPointF(f * 0.01 * h, shoulderY + 0.03 * h), QPointF(f * 0.01 * h, hipY + 0.06 * h));
    for (int i = 0; i < 3; ++i)
        disc(p, QPointF(f * 0.035 * h, shoulderY + (0.07 + 0.08 * i) * h), 0.013 * h, rgb(0xfff3e0));

    // With facing 1 this is the right arm and the earlier call the left one; with -1 they change
    // places. The head comes later, so a raised arm passes behind it.
    arm(f, f > 0 ? pose.rightArm : pose.leftArm);

    // Hair behind, then the face.
    disc(p, headC + QPointF(-f * 0.02 * h, 0.01 * h), headR * 1.04, look.hair);
    // The face covers all of the hair disc but a rim at the back, because the hair is slightly
    // larger and set back from the side faced.
    QRadialGradient skin(headC - QPointF(headR * 0.3, headR * 0.4), headR * 1.4);
    skin.setColorAt(0, look.skin.lighter(108));
    skin.setColorAt(1, look.skin.darker(108));
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    p.drawEllipse(headC, headR, headR);
    // Eyes, cheeks and mouth hang from this point, which is moved towards the side faced; that
    // shift alone makes the round head seem to look that way.
    const QPointF face = headC + QPointF(f * 0.022 * h, 0.012 * h);
    for (int side : {-1, 1})
        disc(p, face + QPointF(side * 0.045 * h, -0.01 * h), qMax<qreal>(0.7, 0.016 * h), rgb(0x3e2723));
    glow(p, face + QPointF(-0.07 * h, 0.03 * h), 0.035 * h, rgb(0xff7a7a, 150));
    glow(p, face + QPointF(0.07 * h, 0.03 * h), 0.035 * h, rgb(0xff7a7a, 150));
    p.setPen(QPen(rgb(0xa1443a), qMax<qreal>(0.7, 0.013 * h), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(face.x() - 0.04 * h, face.y() + 0.0 * h, 0.08 * h, 0.055 * h), 200 * 16, 140 * 16);

    // Woolly hat with a bobble.
    QPainterPath hat;
    const QRectF capRect(headC.x() - headR * 1.06, headC.y() - headR * 1.12, headR * 2.12, headR * 2.0);
    hat.moveTo(capRect.left(), headC.y() - headR * 0.12);
    // The same sweep over the top as the snowman's woolly cap; the turned-up edge painted next
    // covers the straight side of the dome.
    hat.arcTo(capRect, 180, -180);
    hat.closeSubpath();
    fillVertical(p, hat, look.hat.lighter(115), look.hat.darker(110));
    p.setPen(Qt::NoPen);
    p.setBrush(look.hat.darker(118));
    p.drawRoundedRect(QRectF(headC.x() - headR * 1.1, headC.y() - headR * 0.32, headR * 2.2, headR * 0.36),
                      headR * 0.15, headR * 0.15);
    disc(p, QPointF(headC.x() - f * headR * 0.1, headC.y() - headR * 1.22), headR * 0.3, rgb(0xffffff));

    // Scarf round the neck, its end fluttering behind.
    p.setBrush(look.scarf);
    p.drawRoundedRect(QRectF(-0.1 * h, shoulderY - 0.025 * h, 0.2 * h, 0.055 * h), 0.02 * h, 0.02 * h);
    QPainterPath end;
    // The loose end starts at the neck and goes to -f, away from the side faced. It shares the
    // scarf's brush and the missing pen left by disc().
    end.moveTo(-f * 0.06 * h, shoulderY);
    end.quadTo(-f * 0.14 * h, shoulderY + 0.02 * h, -f * 0.2 * h, shoulderY + 0.07 * h);
    end.lineTo(-f * 0.16 * h, shoulderY + 0.1 * h);
    end.quadTo(-f * 0.11 * h, shoulderY + 0.05 * h, -f * 0.03 * h, shoulderY + 0.03 * h);
    end.closeSubpath();
    p.drawPath(end);
    p.restore();
}

void penguin(QPainter& p, QPointF base, qreal h, int f, bool chick, qreal flipper)
{
    p.save();
    p.translate(base);
    // chick changes the colours, leaves out the yellow glow on the chest and shortens the beak
    // from 0.2 to 0.16 of h. The proportions stay the same, so a small chick needs a smaller h.
    const QColor back = chick ? rgb(0x8d99a6) : rgb(0x263042);
    const QColor belly = chick ? rgb(0xe3e8ee) : rgb(0xffffff);
    softShadow(p, QPointF(0.05 * h, 0), 0.38 * h, 0.07 * h, 90);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xff9800));
    p.drawEllipse(QPointF(-0.1 * h, -0.02 * h), 0.1 * h, 0.04 * h);
    p.drawEllipse(QPointF(0.1 * h, -0.02 * h), 0.1 * h, 0.04 * h);
    for (int side : {-1, 1}) {
        // The flippers are painted before the body, which hides their upper ends. Each turns about
        // its own shoulder, and the sign makes a positive flipper angle lift both of them
        // outwards.
        p.save();
        p.translate(side * 0.26 * h, -0.48 * h);
        p.rotate(-side * flipper);
        QPainterPath wing;
        wing.addEllipse(QPointF(0, 0.12 * h), 0.065 * h, 0.2 * h);
        fillVertical(p, wing, back.lighter(130), back);
        p.restore();
    }
    QPainterPath body;
    body.addEllipse(QPointF(0, -0.47 * h), 0.3 * h, 0.47 * h);
    QRadialGradient g(QPointF(-0.1 * h, -0.7 * h), 0.7 * h);
    g.setColorAt(0, back.lighter(chick ? 115 : 170));
    g.setColorAt(1, back);
    p.setBrush(g);
    p.drawPath(body);
    QPainterPath tummy;
    // f only moves the belly, face and beak sideways; the figure is not mirrored, so the highlight
    // stays at the upper left whichever way the penguin looks.
    tummy.addEllipse(QPointF(f * 0.04 * h, -0.36 * h), 0.21 * h, 0.33 * h);
    tummy.addEllipse(QPointF(f * 0.06 * h, -0.68 * h), 0.17 * h, 0.13 * h);
    tummy.setFillRule(Qt::WindingFill);
    // Belly and throat patch overlap and are merged first, so one gradient runs through both
    // without a seam.
    fillVertical(p, tummy.simplified(), belly, mix(belly, rgb(0xc9dcf0), 0.6));
    if (!chick) {
        glow(p, QPointF(f * 0.05 * h, -0.58 * h), 0.12 * h, rgb(0xffd54f, 140));
    }
    for (int side : {-1, 1}) {
        const QPointF eye(f * 0.06 * h + side * 0.075 * h, -0.72 * h);
        disc(p, eye, 0.042 * h, rgb(0x1b1b1b));
        disc(p, eye + QPointF(-0.014 * h, -0.014 * h), 0.015 * h, rgb(0xffffff));
    }
    glow(p, QPointF(f * 0.06 * h - 0.14 * h, -0.63 * h), 0.05 * h, rgb(0xff8a80, 170));
    glow(p, QPointF(f * 0.06 * h + 0.14 * h, -0.63 * h), 0.05 * h, rgb(0xff8a80, 170));
    QPainterPath beak;
    beak.moveTo(f * 0.02 * h, -0.66 * h);
    beak.lineTo(f * (chick ? 0.16 : 0.2) * h, -0.63 * h);
    beak.lineTo(f * 0.02 * h, -0.6 * h);
    beak.closeSubpath();
    p.setBrush(rgb(0xff9800));
    p.drawPath(beak);
    p.restore();
}

void deer(QPainter& p, QPointF base, qreal h, int f, bool antlers, bool grazing)
{
    p.save();
    p.translate(base);
    // The deer is drawn looking right and mirrored as a whole, so f must be 1 or -1; a zero would
    // flatten it to nothing. h is the height of the raised head's centre, and antlers rise above
    // that.
    p.scale(f, 1);
    const QColor coat = rgb(0xa5673f);
    const QColor dark = rgb(0x7b4a2a);
    const QColor light = rgb(0xf0dcbc);
    softShadow(p, QPointF(0, 0), 0.5 * h, 0.06 * h, 80);
    const qreal leg = 0.055 * h;
    // The two far legs go first in the darker brown; the near ones follow after the body in the
    // coat colour, which gives the depth.
    thickLine(p, QPointF(-0.24 * h, -0.5 * h), QPointF(-0.28 * h, -0.01 * h), dark, leg);
    thickLine(p, QPointF(0.2 * h, -0.5 * h), QPointF(0.24 * h, -0.01 * h), dark, leg);
    // Neck and head.
    const QPointF head = grazing ? QPointF(0.48 * h, -0.14 * h) : QPointF(0.42 * h, -1.0 * h);
    QPainterPath neck;
    neck.moveTo(0.16 * h, -0.7 * h);
    // The bend of the neck depends on the head's height: upright it lies at (-1.0 - 0.7) / 2 =
    // -0.85 h, grazing at -0.42 h. So one outline serves both poses, and the body painted next
    // covers its root.
    neck.quadTo(head.x() - 0.1 * h, (head.y() - 0.7 * h) / 2, head.x() - 0.06 * h, head.y());
    neck.lineTo(head.x() + 0.06 * h, head.y() + 0.02 * h);
    neck.quadTo(head.x() + 0.0 * h, (head.y() - 0.5 * h) / 2 + 0.05 * h, 0.34 * h, -0.52 * h);
    neck.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(coat);
    p.drawPath(neck);
    QPainterPath body;
    body.addEllipse(QPointF(0, -0.58 * h), 0.38 * h, 0.2 * h);
    fillVertical(p, body, coat.lighter(112), coat.darker(108));
    QPainterPath tummy;
    tummy.addEllipse(QPointF(0, -0.5 * h), 0.26 * h, 0.07 * h);
    p.setBrush(light);
    p.drawPath(tummy.intersected(body));
    thickLine(p, QPointF(-0.18 * h, -0.5 * h), QPointF(-0.2 * h, -0.01 * h), coat, leg);
    thickLine(p, QPointF(0.26 * h, -0.5 * h), QPointF(0.29 * h, -0.01 * h), coat, leg);
    // These are the x positions where the four legs above end, so a moved leg needs its hoof moved
    // here too.
    for (qreal lx : {-0.28, 0.24, -0.2, 0.29})
        disc(p, QPointF(lx * h, -0.01 * h), leg * 0.6, rgb(0x3e2723));
    p.setBrush(rgb(0xffffff));
    p.drawEllipse(QPointF(-0.36 * h, -0.68 * h), 0.045 * h, 0.06 * h);
    p.save();
    p.translate(head);
    // The head is drawn about its own centre and turned nose down, by 12 degrees when raised and
    // 60 when grazing.
    p.rotate(grazing ? 60 : 12);
    if (antlers) {
        const QColor horn = rgb(0x8d6e4a);
        const qreal w = 0.025 * h;
        // The first antler is the far one, darker and a little behind. Both are painted before ear
        // and face, which hide the roots. Each has two tines, at 45 and 75 percent of its length,
        // pointing to opposite sides.
        for (int side : {0, 1}) {
            const qreal dx = side ? 0.05 * h : -0.04 * h;
            const QPointF root(dx - 0.04 * h, -0.07 * h);
            const QPointF tip(dx - 0.12 * h, -0.36 * h);
            thickLine(p, root, tip, side ? horn : horn.darker(120), w);
            thickLine(p, root + (tip - root) * 0.45, root + (tip - root) * 0.45 + QPointF(0.1 * h, -0.08 * h),
                      side ? horn : horn.darker(120), w * 0.8);
            thickLine(p, root + (tip - root) * 0.75, root + (tip - root) * 0.75 + QPointF(-0.09 * h, -0.05 * h),
                      side ? horn : horn.darker(120), w * 0.8);
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(coat.darker(105));
    p.drawEllipse(QPointF(-0.07 * h, -0.06 * h), 0.05 * h, 0.085 * h);
    QPainterPath face;
    face.addEllipse(QPointF(0, 0), 0.11 * h, 0.08 * h);
    face.addEllipse(QPointF(0.09 * h, 0.025 * h), 0.07 * h, 0.05 * h);
    face.setFillRule(Qt::WindingFill);
    p.setBrush(coat.lighter(108));
    p.drawPath(face.simplified());
    disc(p, QPointF(0.16 * h, 0.015 * h), 0.022 * h, rgb(0x2b1d16));
    disc(p, QPointF(0.0, -0.015 * h), 0.02 * h, rgb(0x2b1d16));
    disc(p, QPointF(-0.006 * h, -0.021 * h), 0.007 * h, rgb(0xffffff));
    p.restore();
    p.restore();
}

void rabbit(QPainter& p, QPointF base, qreal h, int f)
{
    p.save();
    p.translate(base);
    // Drawn looking right and mirrored with f, like the deer, so f has to be 1 or -1.
    p.scale(f, 1);
    const QColor fur = rgb(0xf4f1ec);
    const QColor edge = rgb(0xb9b2a8);
    softShadow(p, QPointF(0, 0), 0.6 * h, 0.1 * h, 70);
    p.setPen(QPen(edge, qMax<qreal>(0.7, 0.02 * h)));
    p.setBrush(fur);
    // Tail, body, ears and then head: each later part covers the edge line of the one before where
    // they meet. The ears rise to about 1.2 h, so h describes the animal without its full ear
    // length.
    p.drawEllipse(QPointF(-0.3 * h, -0.28 * h), 0.13 * h, 0.12 * h);
    p.drawEllipse(QPointF(0, -0.32 * h), 0.38 * h, 0.3 * h);
    p.save();
    p.translate(0.28 * h, -0.72 * h);
    // The ears turn about points inside the head. One leans back by 20 degrees and the other
    // forward by 12, so they spread; the pink inside is drawn under the same turn and stays
    // centred in the fur.
    p.rotate(-20);
    p.drawEllipse(QPointF(-0.05 * h, -0.25 * h), 0.07 * h, 0.25 * h);
    p.setBrush(rgb(0xf8bbd0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(-0.05 * h, -0.25 * h), 0.035 * h, 0.19 * h);
    p.restore();
    p.setPen(QPen(edge, qMax<qreal>(0.7, 0.02 * h)));
    p.setBrush(fur);
    p.save();
    p.translate(0.34 * h, -0.72 * h);
    p.rotate(12);
    p.drawEllipse(QPointF(0, -0.25 * h), 0.07 * h, 0.26 * h);
    p.setBrush(rgb(0xf8bbd0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0, -0.25 * h), 0.035 * h, 0.2 * h);
    p.restore();
    p.setPen(QPen(edge, qMax<qreal>(0.7, 0.02 * h)));
    p.setBrush(fur);
    p.drawEllipse(QPointF(0.3 * h, -0.58 * h), 0.2 * h, 0.18 * h);
    disc(p, QPointF(0.36 * h, -0.62 * h), 0.03 * h, rgb(0x3e2723));
    disc(p, QPointF(0.49 * h, -0.55 * h), 0.028 * h, rgb(0xf06292));
    p.restore();
}

void robin(QPainter& p, QPointF feet, qreal s, int f)
{
    p.save();
    p.translate(feet);
    p.scale(f, 1);
    p.setPen(QPen(rgb(0x5d4037), qMax<qreal>(0.8, 0.04 * s), Qt::SolidLine, Qt::RoundCap));
    // The legs begin at 0.25 s, just inside the body whose underside lies near 0.2 s, so the body
    // painted later hides their tops. The feet end at y 0, on the point that was passed in.
    p.drawLine(QPointF(-0.08 * s, -0.25 * s), QPointF(-0.1 * s, 0));
    p.drawLine(QPointF(0.06 * s, -0.25 * s), QPointF(0.06 * s, 0));
    p.setPen(Qt::NoPen);
    QPainterPath tail;
    tail.moveTo(-0.3 * s, -0.45 * s);
    tail.lineTo(-0.75 * s, -0.3 * s);
    tail.lineTo(-0.7 * s, -0.18 * s);
    tail.lineTo(-0.25 * s, -0.35 * s);
    tail.closeSubpath();
    p.setBrush(rgb(0x6d5a4a));
    p.drawPath(tail);
    QPainterPath body;
    body.addEllipse(QPointF(0, -0.5 * s), 0.4 * s, 0.3 * s);
    body.addEllipse(QPointF(0.28 * s, -0.8 * s), 0.22 * s, 0.21 * s);
    body.setFillRule(Qt::WindingFill);
    fillVertical(p, body.simplified(), rgb(0x8d7460), rgb(0x6d5a4a));
    QPainterPath breast;
    breast.addEllipse(QPointF(0.22 * s, -0.55 * s), 0.22 * s, 0.24 * s);
    breast.addEllipse(QPointF(0.36 * s, -0.75 * s), 0.11 * s, 0.1 * s);
    breast.setFillRule(Qt::WindingFill);
    QRadialGradient g(QPointF(0.25 * s, -0.6 * s), 0.3 * s);
    g.setColorAt(0, rgb(0xff7043));
    g.setColorAt(1, rgb(0xe64a19));
    p.setBrush(g);
    // The red breast is cut to the outline of body and head together, so its ellipses may be
    // larger than the place they fill. The pale belly is cut in the same way, and the wing is laid
    // over both.
    p.drawPath(breast.simplified().intersected(body.simplified()));
    QPainterPath belly;
    belly.addEllipse(QPointF(0.05 * s, -0.3 * s), 0.22 * s, 0.1 * s);
    p.setBrush(rgb(0xf3e9dc));
    p.drawPath(belly.intersected(body.simplified()));
    QPainterPath wing;
    wing.addEllipse(QPointF(-0.1 * s, -0.52 * s), 0.25 * s, 0.15 * s);
    p.setBrush(rgb(0x5d4a3c));
    p.drawPath(wing);
    disc(p, QPointF(0.33 * s, -0.86 * s), 0.045 * s, rgb(0x1b1b1b));
    disc(p, QPointF(0.32 * s, -0.875 * s), 0.015 * s, rgb(0xffffff));
    QPainterPath beak;
    beak.moveTo(0.46 * s, -0.84 * s);
    beak.lineTo(0.6 * s, -0.8 * s);
    beak.lineTo(0.46 * s, -0.76 * s);
    beak.closeSubpath();
    p.setBrush(rgb(0x4e342e));
    p.drawPath(beak);
    p.restore();
}

void house(QPainter& p, const QRectF& walls, const QColor& wall, const QColor& roof, bool lit, bool chimney)
{
    const qreal w = walls.width();
    // All measures but the wall height follow from the width: the roof rises 0.48 of it above
    // walls, so the picture needs that much room over the rectangle, and more for the snow.
    const qreal roofH = w * 0.48;
    const QPointF apex(walls.center().x(), walls.top() - roofH);
    softShadow(p, QPointF(walls.center().x() + w * 0.08, walls.bottom()), w * 0.7, w * 0.07, 80);
    if (chimney) {
        // The chimney's foot lies below the slope of the roof, and the roof painted later covers
        // it, so the chimney seems to come out of the tiles.
        const QRectF ch(walls.left() + w * 0.68, walls.top() - roofH * 0.75, w * 0.12, roofH * 0.55);
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0xa1473a));
        p.drawRect(ch);
        p.setBrush(rgb(0xffffff));
        p.drawRoundedRect(QRectF(ch.left() - w * 0.015, ch.top() - w * 0.03, ch.width() + w * 0.03, w * 0.05),
                          w * 0.025, w * 0.025);
    }
    fillVertical(p, QPainterPath([&] {
                     QPainterPath r;
                     r.addRect(walls);
                     return r;
                 }()),
                 wall.lighter(108), wall.darker(112));
    // Windows glow warm at dusk and look like sky in daylight.
    const int columns = w > 120 ? 2 : 1;
    const qreal winW = w * (columns == 2 ? 0.2 : 0.26);
    const qreal winH = walls.height() * 0.3;
    for (int i = 0; i < columns; ++i) {
        const qreal cx = columns == 2 ? walls.left() + w * (i ? 0.78 : 0.22) : walls.left() + w * 0.3;
        const QRectF win(cx - winW / 2, walls.top() + walls.height() * 0.2, winW, winH);
        if (lit)
            glow(p, win.center(), winW * 1.5, rgb(0xffd54f, 110));
        p.setPen(QPen(rgb(0xffffff), qMax<qreal>(1.0, w * 0.018)));
        QLinearGradient g(win.topLeft(), win.bottomLeft());
        g.setColorAt(0, lit ? rgb(0xfff59d) : rgb(0xbbdefb));
        g.setColorAt(1, lit ? rgb(0xffb300) : rgb(0x64b5f6));
        p.setBrush(g);
        p.drawRect(win);
        p.drawLine(QPointF(win.center().x(), win.top()), QPointF(win.center().x(), win.bottom()));
        p.drawLine(QPointF(win.left(), win.center().y()), QPointF(win.right(), win.center().y()));
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(0xffffff));
        p.drawRoundedRect(QRectF(win.left() - w * 0.02, win.bottom() - w * 0.005, win.width() + w * 0.04, w * 0.04),
                          w * 0.02, w * 0.02);
    }
    const QRectF door(walls.left() + w * (columns == 2 ? 0.41 : 0.58), walls.bottom() - walls.height() * 0.55,
                      w * 0.18, walls.height() * 0.55);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x795548));
    QPainterPath doorPath;
    doorPath.addRoundedRect(door, door.width() * 0.45, door.width() * 0.45);
    // The rounded rectangle rounds all four corners; this second one, from 40 percent down,
    // squares the lower two again and leaves an arched door.
    doorPath.addRect(door.adjusted(0, door.height() * 0.4, 0, 0));
    doorPath.setFillRule(Qt::WindingFill);
    p.drawPath(doorPath.simplified());
    disc(p, QPointF(door.right() - door.width() * 0.22, door.center().y() + door.height() * 0.1),
         door.width() * 0.07, rgb(0xffd54f));

    QPainterPath roofPath;
    // The roof sticks out 0.1 w beyond the walls on both sides, and the snow below goes on to 0.14
    // w so that it hangs over the edge.
    roofPath.moveTo(walls.left() - w * 0.1, walls.top() + w * 0.02);
    roofPath.lineTo(apex);
    roofPath.lineTo(walls.right() + w * 0.1, walls.top() + w * 0.02);
    roofPath.closeSubpath();
    fillVertical(p, roofPath, roof.lighter(115), roof.darker(115));
    // A thick layer of snow on the roof with rounded edges at the eaves.
    QPainterPath snow;
    snow.moveTo(walls.left() - w * 0.14, walls.top() + w * 0.02);
    snow.lineTo(apex + QPointF(0, -w * 0.06));
    snow.lineTo(walls.right() + w * 0.14, walls.top() + w * 0.02);
    snow.quadTo(walls.right() + w * 0.1, walls.top() + w * 0.07, walls.right() + w * 0.02, walls.top() - w * 0.0);
    snow.lineTo(apex + QPointF(0, w * 0.1));
    snow.lineTo(walls.left() - w * 0.02, walls.top());
    snow.quadTo(walls.left() - w * 0.1, walls.top() + w * 0.07, walls.left() - w * 0.14, walls.top() + w * 0.02);
    snow.closeSubpath();
    fillVertical(p, snow, rgb(0xffffff), rgb(0xdfeaf7));
    // Icicles.
    p.setBrush(rgb(0xe3f2fd, 230));
    for (int i = 0; i < 6; ++i) {
        const qreal ix = walls.left() + w * (0.05 + i * 0.17);
        // (i * 7) % 3 runs 0, 1, 2, 0, 1, 2, so the lengths alternate between 0.04, 0.07 and 0.10
        // of w. The pattern is fixed and takes nothing from a random generator, so a house looks
        // the same each time.
        const qreal len = w * (0.04 + 0.03 * ((i * 7) % 3));
        QPainterPath ice;
        ice.moveTo(ix - w * 0.018, walls.top() + w * 0.01);
        ice.lineTo(ix + w * 0.018, walls.top() + w * 0.01);
        ice.lineTo(ix, walls.top() + w * 0.01 + len);
        ice.closeSubpath();
        p.drawPath(ice);
    }
}

void smoke(QPainter& p, QPointF start, qreal size, Rng& rng, int puffs)
{
    for (int i = 0; i < puffs; ++i) {
        // t goes from 0 towards 1 and thins the smoke: four puffs get alpha 170, 127, 85 and 42.
        // Higher puffs are also larger and drift to the right, with a little jitter from rng. With
        // no puffs the loop does not run, so the division is never reached.
        const qreal t = i / qreal(puffs);
        const QPointF c = start + QPointF(size * (0.5 * i + rng.range(-0.2, 0.2)), -size * (0.9 * i + 0.4));
        const qreal r = size * (0.35 + 0.22 * i);
        glow(p, c, r * 1.3, rgb(0xeceff1, int(170 * (1 - t))));
    }
}

void sled(QPainter& p, QPointF base, qreal len, const QColor& wood, qreal tilt)
{
    p.save();
    p.translate(base);
    p.rotate(tilt);
    const QColor metal = rgb(0xc62828);
    const qreal w = qMax<qreal>(1.2, len * 0.035);
    p.setPen(QPen(metal, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Two runners of the same shape, the second moved up and right by a small share of len to
    // suggest depth. The brush is off because the curled path is open and would be filled
    // otherwise.
    for (int i = 0; i < 2; ++i) {
        const qreal dy = -i * len * 0.035;
        const qreal dx = i * len * 0.05;
        QPainterPath runner;
        runner.moveTo(-len * 0.48 + dx, dy);
        runner.lineTo(len * 0.38 + dx, dy);
        runner.quadTo(len * 0.52 + dx, dy, len * 0.5 + dx, -len * 0.12 + dy);
        runner.quadTo(len * 0.48 + dx, -len * 0.2 + dy, len * 0.42 + dx, -len * 0.16 + dy);
        p.drawPath(runner);
        for (qreal sx : {-0.36, -0.05, 0.26})
            p.drawLine(QPointF(len * sx + dx, dy), QPointF(len * sx + dx, -len * 0.13 + dy));
    }
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, -len * 0.2, 0, -len * 0.12);
    g.setColorAt(0, wood.lighter(120));
    g.setColorAt(1, wood.darker(115));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(-len * 0.44, -len * 0.19, len * 0.86, len * 0.065), len * 0.02, len * 0.02);
    p.setPen(QPen(wood.darker(140), qMax<qreal>(0.6, len * 0.008)));
    // The seat is 0.86 len long, and 0.172 is a fifth of that, so the four lines divide it into
    // five equal boards.
    for (int i = 1; i < 5; ++i)
        p.drawLine(QPointF(-len * 0.44 + i * len * 0.172, -len * 0.19),
                   QPointF(-len * 0.44 + i * len * 0.172, -len * 0.125));
    p.restore();
}

void snowBlock(QPainter& p, const QRectF& r)
{
    // Lit from the upper left corner to the lower right. Border and rounding follow the height
    // alone, so long and short blocks of one row match.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, rgb(0xffffff));
    g.setColorAt(1, rgb(0xcfe0f3));
    p.setPen(QPen(rgb(0xa9c3de), qMax<qreal>(0.8, r.height() * 0.05)));
    p.setBrush(g);
    p.drawRoundedRect(r, r.height() * 0.18, r.height() * 0.18);
}

void igloo(QPainter& p, QPointF c, qreal r, int f)
{
    p.save();
    const qreal h = r * 0.82;
    softShadow(p, c + QPointF(r * 0.1, 0), r * 1.35, r * 0.14, 90);
    QPainterPath dome;
    dome.moveTo(c.x() - r, c.y());
    // A cubic with both handles at the same height reaches three quarters of it, and 0.75 * 1.33
    // is almost 1, so the dome's top lies h above the ground.
    dome.cubicTo(c.x() - r, c.y() - h * 1.33, c.x() + r, c.y() - h * 1.33, c.x() + r, c.y());
    dome.closeSubpath();
    QRadialGradient g(c + QPointF(-r * 0.35, -h * 0.7), r * 1.5);
    g.setColorAt(0, rgb(0xffffff));
    g.setColorAt(0.6, rgb(0xeaf3fc));
    g.setColorAt(1, rgb(0xb3cde8));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(dome);
    // The row lines are drawn across the full width and the joints only roughly to the edge; the
    // clip cuts them off at the dome. restore() at the end brings back the clip the caller had.
    p.setClipPath(dome);
    p.setPen(QPen(rgb(0xa3bedb), qMax<qreal>(1.0, r * 0.022)));
    const int rows = 5;
    for (int i = 1; i <= rows; ++i) {
        const qreal y = c.y() - h * i / qreal(rows);
        p.drawLine(QPointF(c.x() - r, y), QPointF(c.x() + r, y));
        const qreal yPrev = c.y() - h * (i - 1) / qreal(rows);
        // Half the width of the dome at the middle of row i, as if it were a circle: the first row
        // gives 0.995 r, the fifth 0.44 r. The lower limit keeps the root away from negative
        // values if the row count changes.
        const qreal half = r * std::sqrt(qMax<qreal>(0.05, 1 - std::pow((i - 0.5) / rows, 2.0)));
        const int joints = 6 - i / 2;
        for (int j = 0; j < joints; ++j) {
            // u runs from -1 at the left towards 1, and odd rows start half a block later, so the
            // joints are staggered like brickwork. The sine then crowds them near the edges, which
            // makes the wall look round. The rows hold 6, 5, 5, 4 and 4 joints.
            const qreal u = (j + (i % 2 ? 0.5 : 0.0)) / joints * 2 - 1;
            const qreal x = c.x() + half * std::sin(u * M_PI / 2);
            p.drawLine(QPointF(x, y), QPointF(x, yPrev));
        }
    }
    p.setClipping(false);
    // The entrance tunnel.
    const qreal tx = c.x() + f * r * 0.62;
    const qreal tw = r * 0.62;
    QPainterPath tunnel;
    tunnel.moveTo(tx - tw / 2, c.y());
    tunnel.cubicTo(tx - tw / 2, c.y() - tw * 1.05, tx + tw / 2, c.y() - tw * 1.05, tx + tw / 2, c.y());
    tunnel.closeSubpath();
    QLinearGradient tg(tx - tw / 2, 0, tx + tw / 2, 0);
    tg.setColorAt(0, rgb(0xffffff));
    tg.setColorAt(1, rgb(0xc7dbf0));
    p.setBrush(tg);
    p.setPen(QPen(rgb(0xa3bedb), qMax<qreal>(1.0, r * 0.022)));
    p.drawPath(tunnel);
    const qreal dw = tw * 0.62;
    QPainterPath door;
    // The opening is moved slightly to the side of f within the tunnel, so more of the snow wall
    // shows on the inner side. It ends on the ground line like the tunnel itself.
    door.moveTo(tx + f * tw * 0.06 - dw / 2, c.y());
    door.cubicTo(tx + f * tw * 0.06 - dw / 2, c.y() - dw * 1.15, tx + f * tw * 0.06 + dw / 2,
                 c.y() - dw * 1.15, tx + f * tw * 0.06 + dw / 2, c.y());
    door.closeSubpath();
    QLinearGradient dg(0, c.y() - dw, 0, c.y());
    dg.setColorAt(0, rgb(0x1f3c64));
    dg.setColorAt(1, rgb(0x3f6aa0));
    p.setPen(Qt::NoPen);
    p.setBrush(dg);
    p.drawPath(door);
    p.restore();
}

void fence(QPainter& p, qreal left, qreal right, qreal baseY, qreal h, const QColor& wood)
{
    const qreal postW = h * 0.16;
    // h must be above zero, because both the post width and this step come from it and the loop
    // moves on by step. At h 50 the posts are 8 wide and stand 21 apart.
    const qreal step = h * 0.42;
    p.setPen(Qt::NoPen);
    p.setBrush(wood.darker(110));
    // The rails go first so that the posts stand in front of them. The strip of snow on the upper
    // rail comes after the loop and therefore runs across the posts as well.
    p.drawRect(QRectF(left, baseY - h * 0.75, right - left, h * 0.1));
    p.drawRect(QRectF(left, baseY - h * 0.35, right - left, h * 0.1));
    for (qreal x = left + postW; x < right; x += step) {
        QPainterPath post;
        post.moveTo(x - postW / 2, baseY);
        post.lineTo(x - postW / 2, baseY - h * 0.85);
        post.lineTo(x, baseY - h);
        post.lineTo(x + postW / 2, baseY - h * 0.85);
        post.lineTo(x + postW / 2, baseY);
        post.closeSubpath();
        fillVertical(p, post, wood.lighter(115), wood.darker(110));
        p.setBrush(rgb(0xffffff));
        p.drawEllipse(QPointF(x, baseY - h * 0.9), postW * 0.6, h * 0.07);
        p.setBrush(wood.darker(110));
    }
    p.setBrush(rgb(0xffffff));
    p.drawRoundedRect(QRectF(left, baseY - h * 0.8, right - left, h * 0.06), h * 0.03, h * 0.03);
}

} // namespace kwolte::picturegen

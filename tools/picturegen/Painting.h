#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QVector>

// Drawing pieces shared by every picture: skies, snow, trees and the figures
// that walk through the winter scenes. Sizes are given as one height so that a
// figure can be drawn small in a scene or large as a motif.
namespace kwolte::picturegen {

class Rng;

// The pictures are drawn once at their design size and once at twice it (the
// "@2x" files for zoomed screens): the painter keeps taking design coordinates.
void designScale(QPainter& p, int scale);

QColor rgb(unsigned hex, int alpha = 255);
QColor mix(const QColor& a, const QColor& b, qreal t);

// A smooth curve through the points (Catmull-Rom turned into Bézier pieces).
QPainterPath smoothCurve(const QVector<QPointF>& points);
// The smooth curve through the points, closed downwards to the line y = bottom.
QPainterPath groundShape(const QVector<QPointF>& top, qreal bottom);

void fillVertical(QPainter& p, const QRectF& rect, const QColor& top, const QColor& bottom);
void fillVertical(QPainter& p, const QPainterPath& path, const QColor& top, const QColor& bottom);
void fillVertical3(QPainter& p, const QRectF& rect, const QColor& top, const QColor& middle,
                   const QColor& bottom, qreal middleAt = 0.5);

void glow(QPainter& p, QPointF centre, qreal radius, const QColor& colour);
void softShadow(QPainter& p, QPointF centre, qreal rx, qreal ry, int alpha = 70);
void sun(QPainter& p, QPointF centre, qreal radius);
void moon(QPainter& p, QPointF centre, qreal radius);
void stars(QPainter& p, const QRectF& area, int count, Rng& rng);
void cloud(QPainter& p, QPointF centre, qreal width, const QColor& colour);

void snowflake(QPainter& p, QPointF centre, qreal radius, const QColor& colour, qreal penWidth);
void snowfall(QPainter& p, const QRectF& area, int count, Rng& rng, qreal minRadius, qreal maxRadius,
              int alpha = 230);

void pine(QPainter& p, QPointF base, qreal height, const QColor& green, bool snowy = true);
void bareTree(QPainter& p, QPointF base, qreal height, const QColor& bark);
void bush(QPainter& p, QPointF base, qreal width, const QColor& green);
void mountain(QPainter& p, QPointF peak, qreal halfWidth, qreal baseY, const QColor& rock,
              const QColor& shade);

struct SnowmanLook {
    QColor hat = rgb(0x2a2d3e);
    QColor hatBand = rgb(0xe53935);
    QColor scarf = rgb(0xe53935);
    QColor scarfStripe = rgb(0xffd54f);
    qreal leftArm = 120;  // degrees from straight down, outwards
    qreal rightArm = 120;
    bool eyesClosed = false;
    qreal hatLift = 0;    // in parts of the height
    qreal hatTilt = 0;    // degrees
    bool wearsHat = true;
    bool beanie = false;  // a woolly hat instead of the top hat
};
void snowman(QPainter& p, QPointF base, qreal height, const SnowmanLook& look);

struct ChildLook {
    QColor coat = rgb(0xe53935);
    QColor trousers = rgb(0x3949ab);
    QColor hat = rgb(0xffca28);
    QColor scarf = rgb(0x43a047);
    QColor skin = rgb(0xf8cfa8);
    QColor hair = rgb(0x6d4c2f);
};
struct ChildPose {
    qreal leftArm = 25;   // degrees from straight down, outwards
    qreal rightArm = 25;
    qreal leftLeg = 6;    // degrees from straight down, outwards
    qreal rightLeg = 6;
    bool sitting = false; // legs stretched forward, base is the seat
    int facing = 1;       // 1 looks to the right, -1 to the left
    qreal lean = 0;       // degrees, positive leans forward
    bool skates = false;
};
void child(QPainter& p, QPointF base, qreal height, const ChildLook& look, const ChildPose& pose);

void penguin(QPainter& p, QPointF base, qreal height, int facing, bool chick = false, qreal flipper = 15);
void deer(QPainter& p, QPointF base, qreal height, int facing, bool antlers, bool grazing);
void rabbit(QPainter& p, QPointF base, qreal height, int facing);
void robin(QPainter& p, QPointF feet, qreal size, int facing);

void house(QPainter& p, const QRectF& walls, const QColor& wall, const QColor& roof, bool lit,
           bool chimney = true);
void smoke(QPainter& p, QPointF start, qreal size, Rng& rng, int puffs = 5);
void sled(QPainter& p, QPointF base, qreal length, const QColor& wood, qreal tiltDegrees = 0);
void igloo(QPainter& p, QPointF baseCentre, qreal radius, int facing = 1);
void snowBlock(QPainter& p, const QRectF& rect);
void fence(QPainter& p, qreal left, qreal right, qreal baseY, qreal height, const QColor& wood);

} // namespace kwolte::picturegen

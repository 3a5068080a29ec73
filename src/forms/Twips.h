#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace kwolte {

// Window designs are measured in twips; 15 twips make one logical pixel.
constexpr int TwipsPerPixel = 15;

constexpr int px(int twips)
{
    // Round to the nearest pixel; designs are nearly always whole pixels anyway.
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

constexpr int twips(int pixels) { return pixels * TwipsPerPixel; }

inline QRect pxRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

inline QPoint pxPoint(int left, int top) { return QPoint(px(left), px(top)); }
inline QSize pxSize(int width, int height) { return QSize(px(width), px(height)); }

} // namespace kwolte

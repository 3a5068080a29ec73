#pragma once

#include <QImage>

namespace kwolte::picturegen {

// Start pictures: the whole play area of 800 by 560 pixels. The Start button
// (top middle) and the icon bar (bottom left) lie over them, so the scenes keep
// their figures away from those places.
constexpr int SceneWidth = 800;
constexpr int SceneHeight = 560;
constexpr int SceneCount = 8;
QImage winterScene(int number, int scale = 1); // 1 .. SceneCount; scale 2: twice the pixels

// The snowman shown beside a 25-cell grid and on the goodbye window.
constexpr int GoodbyeWidth = 233;
constexpr int GoodbyeHeight = 241;
QImage goodbyeSnowman(int scale = 1);

} // namespace kwolte::picturegen

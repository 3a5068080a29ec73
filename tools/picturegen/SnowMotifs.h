#pragma once

#include <QImage>

namespace kwolte::picturegen {

// Exercise pictures beside the grid: one calm winter thing each, so that they
// cheer the child up without pulling the eyes away from the counting.
constexpr int MotifWidth = 521;
constexpr int MotifHeight = 345;
constexpr int MotifCount = 9;
QImage snowMotif(int number, int scale = 1); // 1 .. MotifCount; scale 2: twice the pixels

} // namespace kwolte::picturegen

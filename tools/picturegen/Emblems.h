#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

// The small pictures the windows carry in their designs: the maker's logo,
// the six icons of the icon bar, the right and wrong marks and the hand
// pointer over the links.
namespace kwolte::picturegen {

constexpr int LogoWidth = 360;
constexpr int LogoHeight = 204;
constexpr int IconSize = 42;
constexpr int MarkSize = 32;
constexpr int HandSize = 32;
constexpr QPoint HandHotSpot{13, 5};

// scale 2 draws the same picture on twice as many pixels each way.
QImage logo(int scale = 1);
// The icon names are the file names without ".png": info, muziek, muziek2,
// help, instellen, sluiten.
QStringList iconNames();
QImage icon(const QString& name, int scale = 1);
QImage rightMark(int scale = 1);
QImage wrongMark(int scale = 1);
// The hot spot lies at HandHotSpot * scale.
QImage handPointer(int scale = 1);

} // namespace kwolte::picturegen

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

QImage logo();
// The icon names are the file names without ".png": info, muziek, muziek2,
// help, instellen, sluiten.
QStringList iconNames();
QImage icon(const QString& name);
QImage rightMark();
QImage wrongMark();
QImage handPointer();

} // namespace kwolte::picturegen

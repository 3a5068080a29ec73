#pragma once

#include <QRgb>
#include <QString>
#include <Qt>

class QWidget;

namespace kwolte {

// The flags of a window the game shows maximised: a title bar and nothing the
// child could close or resize it with.
constexpr Qt::WindowFlags GameWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The set-up such a window shares: its design name, the title bar's buttons
// kept away, kept maximised, its caption, back colour and design size in twips.
void setUpGameWindow(QWidget* window, const QString& name, const QString& caption, QRgb backColour,
                     int widthTwips, int heightTwips);

} // namespace kwolte

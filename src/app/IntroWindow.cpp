/*
 * Shows a frameless splash window in the middle of the primary screen and emits timeUp() once, at
 * the first tick of a three-second timer. The constructor builds the controls, places the window
 * and starts the timer; what follows is up to whoever is connected to the signal.
 */
#include "IntroWindow.h"

#include "DesktopClose.h"
#include "ImageBox.h"
#include "Pictures.h"
#include "Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace kwolte {

namespace {

using namespace Colours;

const std::vector<ControlSpec>& rows()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const std::vector<ControlSpec> r = {
        {"FrameIntro", Kind::Panel, 240, 120, 6000, 4770},
        {"imgZelmot", Kind::Image, 120, 240, 3255, 2175, NoColour, NoColour, {}, "", Stretch, nullptr,
         "FrameIntro"},
        {"Label1", Kind::Label, 3720, 240, 1980, 765, Red, NoColour, {"Arial", 32.25, true}, "Kwolte",
         Centred | AutoSize | Transparent, nullptr, "FrameIntro"},
        {"lblVersion", Kind::Label, 4080, 2160, 1125, 285, Blue, NoColour, {"Arial", 12, true}, "Versie 1.0",
         Centred | AutoSize | Transparent, nullptr, "FrameIntro"},
        {"lblIntro3", Kind::Label, 360, 3480, 5055, 615, Blue, LightGrey, {"Arial", 9.75, true},
         "KLIK IN HET VOLGENDE SCHERM IN HET MENU OP DE KNOP \"INFO ZELMOT\" VOOR MEER UITLEG.",
         Centred | WordWrap, nullptr, "FrameIntro"},
        {"lblDank", Kind::Label, 960, 4200, 4215, 375, Red, LightGrey, {"Arial", 9.75, true},
         "Met dank aan : All Internet Community - ...", 0, nullptr, "FrameIntro"},
    };
    return r;
}

} // namespace

IntroWindow::IntroWindow(QWidget* parent) : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmIntro"));
    setWindowTitle(QStringLiteral("Kwolte"));  // never shown; names the window to the desktop
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setBackColour(this, LightGrey);
    setFixedSize(pxSize(6540, 5130));

    m_c = buildControls(this, rows());
    // Decoded when the program was built (the pixels a pixmap of logo.png
    // holds): the first window goes on screen without decoding a PNG.
    m_c.get<ImageBox>(QStringLiteral("imgZelmot"))->setPicture(readSharpestPicture(QStringLiteral(":/assets/logo.pixels")));

    // Needs the fixed size set above, as rect() supplies half the window. With 1920 x 1040
    // available from (0,0) and a window of 400 x 300, the centres (959,519) and (199,149) put it
    // at (760,370). Without a primary screen the position is left alone.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_timer1.setInterval(3000);
    connect(&m_timer1, &QTimer::timeout, this, &IntroWindow::timer1Tick);
    m_timer1.start();
}

void IntroWindow::timer1Tick()
{
    if (m_started)
        return;
    // Set before the signal: a directly connected slot may run a nested event loop, in which this
    // repeating timer ticks again before timeUp() returns.
    m_started = true;
    Q_EMIT timeUp();
}

void IntroWindow::closeEvent(QCloseEvent* event)
{
    if (!divertDesktopClose(event))
        QFrame::closeEvent(event);
}

} // namespace kwolte
#include "moc_IntroWindow.cpp"

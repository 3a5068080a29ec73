#include "CommandLine.h"
#include "KwolteApplication.h"
#include "RunKwolte.h"
#include "RunParents.h"
#include "ScreenZoom.h"
#include "StartEnvironment.h"
#include "Trace.h"
#include "UserHome.h"

#include <QGuiApplication>

#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    kwolte::ignoreFileSizeSignal();
    kwolte::nameProgram();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const kwolte::CommandLine line = kwolte::parseCommandLine(arguments, QProcessEnvironment::systemEnvironment());
    // --help and --version answer on the terminal, without a display.
    const int answered = kwolte::answerCommandLine(line);
    if (answered >= 0)
        return answered;
    if (kwolte::noDisplayNamed()) {
        std::fputs(kwolte::NoDisplayLine, stderr);
        return 1;
    }
    kwolte::settleHome();
    // On a Wayland desktop the game goes through XWayland, where the zoom can
    // be decided before Qt starts; Qt's Wayland plugin only where there is no
    // X11 display. A platform the user chose is kept.
    const bool platformChosen = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!platformChosen)
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    // Qt reads its scale factor once, when the application object is made.
    const double zoom = kwolte::settleZoom(
        line.options.zoom, kwolte::screenRoomBeforeStart(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY")));
    std::optional<kwolte::KwolteApplication> app;
    kwolte::openingTheDisplay([&] { app.emplace(argc, argv); });
    // What the game starts (a browser) chooses for itself.
    kwolte::zoomHandedOver();
    if (!platformChosen)
        qunsetenv("QT_QPA_PLATFORM");
    qCDebug(kwolte::lcWindows).noquote() << "platform" << QGuiApplication::platformName() << "zoom" << zoom;
    if (line.options.parents)
        return kwolte::runParents(*app, line.options);
    return kwolte::runKwolte(*app, line.options);
}

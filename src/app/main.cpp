#include "CommandLine.h"
#include "KwolteApplication.h"
#include "RunKwolte.h"
#include "RunParents.h"
#include "ScreenZoom.h"
#include "StartEnvironment.h"
#include "UserHome.h"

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
    // Qt reads its scale factor once, when the application object is made.
    kwolte::settleZoom(line.options.zoom,
                       kwolte::screenRoomBeforeStart(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY")));
    std::optional<kwolte::KwolteApplication> app;
    kwolte::openingTheDisplay([&] { app.emplace(argc, argv); });
    kwolte::restoreScaleFactor();
    if (line.options.parents)
        return kwolte::runParents(*app, line.options);
    return kwolte::runKwolte(*app, line.options);
}

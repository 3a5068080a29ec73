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
    // --help and --version answer on the terminal, without a display.
    const int answered = kwolte::answerCommandLine(argc, argv);
    if (answered >= 0)
        return answered;
    if (kwolte::noDisplayNamed()) {
        std::fputs(kwolte::NoDisplayLine, stderr);
        return 1;
    }
    kwolte::settleHome();
    kwolte::dropUnusableScaleFactor();
    std::optional<kwolte::KwolteApplication> app;
    kwolte::openingTheDisplay([&] { app.emplace(argc, argv); });
    if (kwolte::parseCommandLine(app->arguments().mid(1)).values.contains(QStringLiteral("parents")))
        return kwolte::runParents(*app);
    return kwolte::runKwolte(*app);
}

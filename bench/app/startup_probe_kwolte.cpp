// The program's own start-up, ended when the intro is on screen.
#include "CommandLine.h"
#include "ExposeExit.h"
#include "KwolteApplication.h"
#include "ProbeFolders.h"
#include "RunKwolte.h"
#include "ScreenZoom.h"

int main(int argc, char** argv)
{
    // As the program: KWOLTE_ZOOM and KWOLTE_SPEECH from the environment, the
    // zoom decided before the application object.
    const kwolte::Options options = kwolte::parseCommandLine({}, QProcessEnvironment::systemEnvironment()).options;
    kwolte::settleZoom(options.zoom, kwolte::screenRoomBeforeStart(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY")));
    kwolte::KwolteApplication app(argc, argv);
    kwolte::zoomHandedOver();
    ExposeExit probe;
    app.installEventFilter(&probe);
    return kwolte::runKwolte(app, options, probePaths(), probeModuleFolder());
}

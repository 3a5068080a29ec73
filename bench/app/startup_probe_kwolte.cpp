// The program's own start-up, ended when the intro is on screen.
#include "CommandLine.h"
#include "ExposeExit.h"
#include "KwolteApplication.h"
#include "ProbeFolders.h"
#include "RunKwolte.h"

int main(int argc, char** argv)
{
    kwolte::KwolteApplication app(argc, argv);
    ExposeExit probe;
    app.installEventFilter(&probe);
    // As the program: KWOLTE_ZOOM and KWOLTE_SPEECH from the environment.
    const kwolte::Options options = kwolte::parseCommandLine({}, QProcessEnvironment::systemEnvironment()).options;
    return kwolte::runKwolte(app, options, probePaths(), probeModuleFolder());
}

// The program's own start-up, ended when the intro is on screen.
#include "ExposeExit.h"
#include "KwolteApplication.h"
#include "ProbeFolders.h"
#include "RunKwolte.h"

int main(int argc, char** argv)
{
    kwolte::KwolteApplication app(argc, argv);
    ExposeExit probe;
    app.installEventFilter(&probe);
    return kwolte::runKwolte(app, probePaths(), probeModuleFolder());
}

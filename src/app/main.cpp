#include "CommandLine.h"
#include "KwolteApplication.h"
#include "RunKwolte.h"

int main(int argc, char** argv)
{
    // --help and --version answer on the terminal, without a display.
    const int answered = kwolte::answerCommandLine(argc, argv);
    if (answered >= 0)
        return answered;
    kwolte::KwolteApplication app(argc, argv);
    return kwolte::runKwolte(app);
}

// The program's own start-up, as in main.cpp, ended when the intro is on screen.
#include "AgreementWindow.h"
#include "Desktop.h"
#include "ExposeExit.h"
#include "KwolteApplication.h"
#include "LazyAudio.h"
#include "Program.h"
#include "QtDialogs.h"
#include "RandomSource.h"

int main(int argc, char** argv)
{
    using namespace kwolte;
    KwolteApplication app(argc, argv);
    ExposeExit probe;
    app.installEventFilter(&probe);
    const AppPaths paths = AppPaths::fromProcess();
    LazyAudio audio(paths.appPath);  // loaded when the music starts, after the intro is up
    QtDialogs dialogs;
    SystemDesktop desktop;
    ClockRandom random;
    Program program({paths, dialogs, desktop, random, audio, [&audio] { return audio.makePlayer(); },
                     MakerAddresses::fromBuild(), QString()});
    program.start();
    return app.exec();
}

// The program's own start-up, as in main.cpp, ended when the intro is on screen.
#include "AgreementWindow.h"
#include "AudioDevice.h"
#include "Desktop.h"
#include "ExposeExit.h"
#include "KwolteApplication.h"
#include "Program.h"
#include "QtDialogs.h"
#include "RandomSource.h"
#include "SdlMediaPlayer.h"
#include "SdlSoundEffects.h"

int main(int argc, char** argv)
{
    using namespace kwolte;
    KwolteApplication app(argc, argv);
    ExposeExit probe;
    app.installEventFilter(&probe);
    auto audio = std::make_shared<AudioDevice>();
    SdlSoundEffects sounds(audio);
    QtDialogs dialogs;
    SystemDesktop desktop;
    ClockRandom random;
    Program program({AppPaths::fromProcess(), dialogs, desktop, random, sounds,
                     [audio] { return std::make_unique<SdlMediaPlayer>(audio); }, MakerAddresses::fromBuild(),
                     QString()});
    program.start();
    return app.exec();
}

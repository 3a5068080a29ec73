/*
 * Builds the application and the parts Program works with, then runs the event loop. Locals are
 * destroyed in reverse order, so program goes before the objects handed to it.
 */
#include "AgreementWindow.h"
#include "AppInfo.h"
#include "AudioDevice.h"
#include "Desktop.h"
#include "KwolteApplication.h"
#include "Program.h"
#include "QtDialogs.h"
#include "RandomSource.h"
#include "SdlMediaPlayer.h"
#include "SdlSoundEffects.h"

#include <memory>

int main(int argc, char** argv)
{
    using namespace kwolte;
    KwolteApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);  // the goodbye window ends the program

    auto audio = std::make_shared<AudioDevice>();
    SdlSoundEffects sounds(audio);
    QtDialogs dialogs;
    SystemDesktop desktop;
    ClockRandom random;

    Program program({AppPaths::fromProcess(), dialogs, desktop, random, sounds,
                     [audio] { return std::make_unique<SdlMediaPlayer>(audio); }, MakerAddresses::fromBuild(),
                     QString()});
    // Set before start(), so an end announced during startup already reaches shutdown().
    desktop.onEnd([&program] { program.shutdown(); });
    program.start();
    return app.exec();
}

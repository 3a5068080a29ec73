#include "RunKwolte.h"

#include "AgreementWindow.h"
#include "AppInfo.h"
#include "Desktop.h"
#include "KwolteApplication.h"
#include "LazyAudio.h"
#include "Program.h"
#include "QtDialogs.h"
#include "RandomSource.h"
#include "Trace.h"

namespace kwolte {

int runKwolte(KwolteApplication& app)
{
    app.setQuitOnLastWindowClosed(false);  // the goodbye window ends the program
    traceFocus();

    const AppPaths paths = AppPaths::fromProcess();
    LazyAudio audio(paths.appPath);  // loaded when the music starts, after the intro is up
    QtDialogs dialogs;
    SystemDesktop desktop;
    ClockRandom random;

    Program program({paths, dialogs, desktop, random, audio, [&audio] { return audio.makePlayer(); },
                     MakerAddresses::fromBuild(), QString()});
    desktop.onEnd([&program] { program.shutdown(); });
    program.start();
    return app.exec();
}

} // namespace kwolte

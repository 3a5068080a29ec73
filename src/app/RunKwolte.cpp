#include "RunKwolte.h"

#include "AgreementWindow.h"
#include "AppInfo.h"
#include "CommandLine.h"
#include "Desktop.h"
#include "KwolteApplication.h"
#include "LazyAudio.h"
#include "OldTuneRecordings.h"
#include "Program.h"
#include "QtDialogs.h"
#include "RandomSource.h"
#include "EndSignals.h"
#include "LazyPlayHistory.h"
#include "ScoreStore.h"
#include "StartSettings.h"
#include "Trace.h"

#include <QDir>
#include <QIcon>
#include <QStandardPaths>
#include <QTimer>

// Resources compiled into a static library must be pulled in by name.
static void initIconResource()
{
    Q_INIT_RESOURCE(icon);
}

namespace kwolte {

QIcon programIcon()
{
    initIconResource();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icon/kwolte-%1.png").arg(size), QSize(size, size));
    return icon;
}

int runKwolte(KwolteApplication& app, const Options& options)
{
    return runKwolte(app, options, AppPaths::fromProcess(), audioModuleFolder());
}

int runKwolte(KwolteApplication& app, const Options& options, const AppPaths& paths, const QString& moduleFolder)
{
    app.setQuitOnLastWindowClosed(false);  // the goodbye window ends the program
    traceFocus();

    StartSettings start = StartSettings::read(StartSettings::defaultFile());
    start.pad = options.pad.value_or(start.pad);
    LazyAudio audio(moduleFolder);  // loaded when the music starts, after the intro is up
    LazySpeaker speaker(audio, options.speech.value_or(start.voice));
    // Beside the top ten, from its library once the intro is up; its thread
    // first stores what an earlier run left pending, and opens the database
    // only when there is something to store. A class's computer also sends
    // what it stores to the class server.
    LazyPlayHistory history(moduleFolder, {playHistoryFileBeside(ScoreStore(paths).activeFile()),
                                           start.inAClass() ? start.classService : QString(),
                                           start.inAClass() ? start.className : QString()});
    QtDialogs dialogs;
    SystemDesktop desktop;
    ClockRandom random;

    Program program({paths, dialogs, desktop, random, audio, speaker, [&audio] { return audio.makePlayer(); },
                     MakerAddresses::fromBuild(), QString(), history, start});
    // The history's end runs on its own thread beside the top ten's; both are
    // bounded well inside the end signals' grace.
    desktop.onEnd([&program, &history] {
        history.finish();
        program.shutdown();
    });
    EndSignals endSignals([&desktop] { desktop.endProgram(); });
    program.start();
    history.loadWhenFirstShown(app);
    // Decoding the icon's six sizes and handing them to a window costs about
    // a tenth of the start-up: the intro goes on screen first and gets the
    // icon from the first pass of the event loop; later windows get it when
    // they are made.
    QTimer::singleShot(0, &app, [&app] { app.setWindowIcon(programIcon()); });
    // The tunes an earlier version recorded in the cache, after the intro is up.
    QTimer::singleShot(0, &app, [] {
        removeOldTuneRecordings(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    });
    return app.exec();
}

} // namespace kwolte

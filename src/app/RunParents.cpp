#include "RunParents.h"

#include "AppInfo.h"
#include "CommandLine.h"
#include "EndSignals.h"
#include "PlayHistory.h"
#include "KwolteApplication.h"
#include "ParentsEntry.h"
#include "RunKwolte.h"
#include "ScoreStore.h"
#include "StartSettings.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibrary>

#include <cstdio>

namespace kwolte {

int runParents(KwolteApplication& app, const Options& options)
{
    app.setWindowIcon(programIcon());

    const QString file = QStringLiteral(KWOLTE_PARENTS_MODULE_FILE);
    const QString folder = audioModuleFolder(QCoreApplication::applicationDirPath(), file,
                                             QStringLiteral(KWOLTE_MODULES_FROM_PROGRAM));
    QLibrary module(QDir(folder).filePath(file));
    const auto run = reinterpret_cast<KwolteRunParents>(module.resolve("kwolte_run_parents_1"));
    if (!run) {
        std::fprintf(stderr, "kwolte: het venster voor de ouders kan niet geladen worden: %s\n",
                     qUtf8Printable(module.errorString()));
        return 1;
    }
    const AppPaths paths = AppPaths::fromProcess();
    // A log-out or kill ends the window as its close would: an open question
    // is answered "no", and nothing is left half-written.
    EndSignals endSignals([] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    const int status =
        run({paths, playHistoryFileBeside(ScoreStore(paths).activeFile()), StartSettings::defaultFile()});
    // The module's code may still be referenced by objects Qt frees at the end.
    module.setLoadHints(QLibrary::PreventUnloadHint);
    return status;
}

} // namespace kwolte

// The parents' window module, loaded by kwolte --parents. Qt Charts is linked
// here only, so the game itself never loads it.
#include "ParentsEntry.h"
#include "ParentsWindow.h"
#include "QtDialogs.h"
#include "QtFileChooser.h"
#include "ScoreStore.h"

#include <QCoreApplication>

extern "C" Q_DECL_EXPORT int kwolte_run_parents_1(const kwolte::ParentsSetup& setup)
{
    using namespace kwolte;
    const ScoreStore topTen(setup.paths);
    QtDialogs dialogs;
    QtFileChooser files;
    ParentsWindow window(setup.historyFile, topTen, setup.settingsFile, dialogs, files);
    window.show();
    return QCoreApplication::exec();
}

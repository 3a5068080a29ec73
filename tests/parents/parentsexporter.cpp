// Helper of tst_parentswindow: the parents' window as kwolte --parents runs
// it (the end signals close the windows and quit), with "Alles exporteren"
// clicked into <folder>/alle.csv and then the signal named sent to itself,
// as a desktop ending the session would. Prints "exporting" once the export
// has begun, and exits with the window's status.
//   parentsexporter <history> <folder> TERM|INT|HUP
#include "Dialogs.h"
#include "EndSignals.h"
#include "FileChooser.h"
#include "ParentsWindow.h"
#include "ScoreStore.h"

#include <QApplication>
#include <QPushButton>

#include <csignal>
#include <cstdio>

using namespace kwolte;

namespace {

struct NoDialogs final : Dialogs {
    BoxAnswer message(QWidget*, const QString& text, const QString&, BoxIcon, BoxButtons) override
    {
        std::fprintf(stderr, "box: %s\n", qUtf8Printable(text));
        return BoxAnswer::No;
    }
    QString input(QWidget*, const QString&, const QString&) override { return QString(); }
};

struct Chooser final : FileChooser {
    QString answer;
    QString saveFile(QWidget*, const QString&, const QString&) override { return answer; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const QString history = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QByteArray name = argv[3];
    const int signal = name == "INT" ? SIGINT : name == "HUP" ? SIGHUP : SIGTERM;
    EndSignals endSignals([] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
    const ScoreStore topTen(AppPaths{folder, folder}, folder + "/user");
    NoDialogs dialogs;
    Chooser files;
    files.answer = folder + "/alle.csv";
    ParentsWindow window(history, topTen, folder + "/kwolte.conf", dialogs, files);
    window.show();
    while (window.isBusy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    window.findChild<QPushButton*>(QStringLiteral("exportAll"))->click();
    std::printf("exporting\n");
    std::fflush(stdout);
    // Before the event loop turns again: the export cannot have ended yet.
    ::raise(signal);
    return QApplication::exec();
}

// Memory of the main window over a long session: 200 series of ten exercises
// played through by clicking its buttons (Start, an answer, "Juist ?", "Nog
// eens"), the message boxes answered. What the process holds after the warm-up series
// and after the last one; a leak shows as growth between them.
//
//   QT_QPA_PLATFORM=offscreen build/bench/mainwindow/bench_series_memory [series]
#include "BenchMainWindow.h"
#include "ResidentMemory.h"
#include "Clicks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <cstdio>


using namespace kwolte;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int series = argc > 1 ? std::atoi(argv[1]) : 200;
    const QString appDir = QStringLiteral(KWOLTE_APP_DIR);
    QDir::setCurrent(appDir);

    BenchMainWindow rig(appDir);
    MainWindow& window = rig.window;
    auto* answer = window.control<QLineEdit>("txtAntwoord");
    auto click = [&](const char* name) {
        if (!clickControl(window.control(name), name)) {
            std::fprintf(stderr, "the series got stuck at %s\n", name);
            std::exit(1);
        }
    };

    const int warmUp = 10;
    double warm = 0;
    for (int s = 1; s <= series; ++s) {
        click("cmdStarten");
        for (int k = 0; k < 10; ++k) {
            answer->setText(QString::number(k % 3));
            click("cmdControleer");
            app.processEvents();
        }
        click("cmdOpnieuw");
        app.processEvents();
        // What the recorders kept (each series loads its sounds afresh, and a
        // recorded sound holds its buffer) is not the window's memory.
        rig.dialogs.clear();
        rig.sounds.played.clear();
        rig.speaker.said.clear();
        if (s == warmUp)
            warm = rssMiB();
    }
    const double end = rssMiB();
    std::printf("memory after %d series: %.1f MiB; after %d series %.1f MiB, growth %.2f MiB\n", series, end, warmUp,
                warm, end - warm);
    return 0;
}

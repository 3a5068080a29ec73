#include "ExposeExit.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // "--stay": keep the window up, for the idle and memory figures.
    ExposeExit probe(argc > 1 && std::strcmp(argv[1], "--stay") == 0);
    app.installEventFilter(&probe);
    // One window with one line of text: the least any program that greets its
    // user on screen has to do.
    QWidget window;
    window.resize(436, 342);
    QLabel text(QStringLiteral("Kwolte"), &window);
    text.move(20, 20);
    window.show();
    return app.exec();
}

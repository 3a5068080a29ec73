#include "ExposeExit.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ExposeExit probe;
    app.installEventFilter(&probe);
    QWidget window;
    window.resize(436, 342);
    window.show();
    return app.exec();
}

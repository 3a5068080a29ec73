// picturegen: draws every picture of the game.
//
//   picturegen <root>          draws into <root>/assets and <root>/data/Beeld, then checks them
//   picturegen --check <root>  only checks the pictures that lie there
//
// The exit status is 0 when every picture is there and sound.

#include "PictureSet.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // Drawing needs no screen; this also runs on build machines without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    const bool checkOnly = args.removeAll("--check") > 0;
    if (args.size() != 1) {
        err << "usage: picturegen [--check] <repository root>\n";
        return 2;
    }
    const QString root = args.first();

    kwolte::picturegen::SnowmanScreens screens;
    if (!checkOnly) {
        QString error;
        if (!kwolte::picturegen::writePictures(root, &screens, &error)) {
            err << "picturegen: " << error << "\n";
            return 1;
        }
    }
    const QStringList problems = kwolte::picturegen::checkPictures(root, screens);
    for (const QString& problem : problems)
        err << "picturegen: " << problem << "\n";
    return problems.isEmpty() ? 0 : 1;
}

#include "KwolteApplication.h"

#include "AccessibleControls.h"
#include "AppInfo.h"
#include "FatalError.h"
#include "QtDialogs.h"

#include <QFont>
#include <QLibraryInfo>

#include <cstdlib>
#include <exception>

namespace kwolte {

void installDutchTranslations(QTranslator& translator)
{
    if (translator.load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
}

void installFontSubstitutes()
{
    // fontconfig already maps Arial and Courier New onto Liberation; MS Sans Serif
    // would fall to the much wider DejaVu Sans.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

KwolteApplication::KwolteApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("kwolte"));
    setOrganizationName(QStringLiteral("kwolte"));
    // The menu entry these windows belong to (docks, task bars, Wayland).
    setDesktopFileName(QStringLiteral("be.zelmot.kwolte"));
    installDutchTranslations(m_qtDutch);
    installFontSubstitutes();
    installAccessibleControls();
}

void reportFatal(Dialogs& dialogs, const QString& what)
{
    dialogs.message(nullptr, what, AppTitle, BoxIcon::Exclamation, BoxButtons::Ok);
}

void KwolteApplication::reportFatal(const QString& what)
{
    QtDialogs dialogs;
    kwolte::reportFatal(dialogs, what);
}

bool KwolteApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const FatalError& e) {
        reportFatal(e.message());
    } catch (const std::exception& e) {
        reportFatal(QStringLiteral("Onverwachte fout:\n%1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        reportFatal(QStringLiteral("Onverwachte fout."));
    }
    // The program cannot go on in a half-done state: end it, at once.
    std::_Exit(1);
}

} // namespace kwolte

#include "Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QWidget>

namespace kwolte {

void SystemDesktop::openLink(const QUrl& url)
{
    // Opening a link reports nothing to the player, whatever the desktop says.
    QDesktopServices::openUrl(url);
}

void SystemDesktop::endProgram()
{
    for (auto& step : m_endSteps)
        step();
    m_endSteps.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    QCoreApplication::exit(0);
}

} // namespace kwolte

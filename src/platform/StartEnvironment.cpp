/*
 * Prepares the process for a missing screen and for the file size limit. While the application
 * object is being made, a message handler turns Qt's fatal message into a plain line and an exit,
 * and passes other messages on.
 */
#include "StartEnvironment.h"

#include <QString>
#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace kwolte {

namespace {

extern "C" void onFileSizeSignal(int) {}

QtMessageHandler g_previousHandler = nullptr;

void noDisplayHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (g_previousHandler)
            g_previousHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    std::fputs(NoDisplayLine, stderr);
    std::fflush(stderr);
    // Half an application object: nothing of it can be taken down in order.
    std::_Exit(1);
}

} // namespace

const char NoDisplayLine[] =
    "Kwolte heeft een scherm nodig en vindt er geen: start Kwolte vanuit een grafische sessie"
    " (DISPLAY of WAYLAND_DISPLAY).\n";

void ignoreFileSizeSignal()
{
    struct sigaction action = {};
    action.sa_handler = onFileSizeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

// A variable that is set but empty counts the same as one that is not set.
bool noDisplayNamed()
{
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void openingTheDisplay(const std::function<void()>& make)
{
    g_previousHandler = qInstallMessageHandler(noDisplayHandler);
    make();
    // Put back as soon as make() returns, so that a later fatal message is not reported as a
    // missing screen.
    qInstallMessageHandler(g_previousHandler);
}

} // namespace kwolte

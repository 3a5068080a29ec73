/*
 * Sets up the logging categories, silent below warnings by default, and connects the focus report
 * only if its debug output is already enabled when traceFocus runs.
 */
#include "Trace.h"

#include <QApplication>
#include <QWidget>

namespace kwolte {

Q_LOGGING_CATEGORY(lcBoxes, "kwolte.boxes", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFocus, "kwolte.focus", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWindows, "kwolte.windows", QtWarningMsg)

void traceFocus()
{
    if (!lcFocus().isDebugEnabled())
        return;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        qCDebug(lcFocus).noquote() << "focus" << (now ? now->objectName() : QStringLiteral("-"));
    });
}

} // namespace kwolte

#include "ScreenZoom.h"

#include "Stage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>

namespace kwolte {

double applyZoom(const Zoom& zoom)
{
    double factor = zoom.factor;
    if (zoom.fit) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen || qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            return 1;
        factor = fittingZoom(screen->availableGeometry().size());
    }
    if (qFuzzyCompare(factor, 1.0))
        return 1;
    // Qt's own global factor, the one QT_SCALE_FACTOR sets before start-up;
    // here it is chosen from the screen the program finds.
    QHighDpiScaling::setGlobalFactor(factor);
    Stage::setCentred(true);
    return factor;
}

} // namespace kwolte

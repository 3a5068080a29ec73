#include "ScreenZoom.h"

#include "Stage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>

#include <cmath>
#include <cstdio>

namespace kwolte {

double applyZoom(const Zoom& zoom)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (zoom.fit && (!screen || qEnvironmentVariableIsSet("QT_SCALE_FACTOR")))
        return 1;
    // In the screen's own pixels: a QT_SCALE_FACTOR set by hand gives way to a
    // factor asked for on the command line.
    const QSize available =
        screen ? (QSizeF(screen->availableGeometry().size()) * screen->devicePixelRatio()).toSize() : QSize();
    const double factor = zoomFor(zoom, available);
    if (!zoom.fit && factor < zoom.factor) {
        std::fprintf(stderr,
                     "kwolte: zoom %s past niet op dit scherm (%dx%d); het spel wordt getoond met zoom %s\n",
                     qUtf8Printable(QString::number(zoom.factor).replace(QLatin1Char('.'), QLatin1Char(','))),
                     available.width(), available.height(),
                     qUtf8Printable(QString::number(factor).replace(QLatin1Char('.'), QLatin1Char(','))));
    }
    if (qFuzzyCompare(factor, 1.0))
        return 1;
    // Qt's own global factor, the one QT_SCALE_FACTOR sets before start-up;
    // here it is chosen from the screen the program finds.
    QHighDpiScaling::setGlobalFactor(factor);
    Stage::setCentred(true);
    return factor;
}

namespace {

const char ScaleFactorVariable[] = "QT_SCALE_FACTOR";

void ignoreScaleFactor(const QByteArray& value, const char* why)
{
    std::fprintf(stderr, "kwolte: QT_SCALE_FACTOR=%s wordt genegeerd: %s\n", value.constData(), why);
    qunsetenv(ScaleFactorVariable);
}

} // namespace

void dropUnusableScaleFactor()
{
    const QByteArray value = qgetenv(ScaleFactorVariable);
    if (value.isEmpty())
        return;
    if (!scaleFactorValue(value))
        ignoreScaleFactor(value, "geen eindig getal groter dan 0");
}

void undoOversizedScaleFactor()
{
    const QByteArray value = qgetenv(ScaleFactorVariable);
    const std::optional<double> factor = scaleFactorValue(value);
    if (!factor)
        return;
    QList<QSize> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->handle()->geometry().size();
    // Below 1 the play area is smaller than designed: never too large.
    if (*factor <= 1 || screens.isEmpty() || playAreaFits(*factor, screens))
        return;
    ignoreScaleFactor(value, "zo groot past het speelveld op geen enkel scherm");
    QHighDpiScaling::setGlobalFactor(1);
}

std::optional<double> scaleFactorValue(const QByteArray& value)
{
    bool ok = false;
    const double factor = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(factor) || factor <= 0)
        return std::nullopt;
    return factor;
}

bool playAreaFits(double factor, const QList<QSize>& screens)
{
    for (const QSize& screen : screens) {
        if (DesignPlayArea.width() * factor <= screen.width() && DesignPlayArea.height() * factor <= screen.height())
            return true;
    }
    return false;
}

} // namespace kwolte

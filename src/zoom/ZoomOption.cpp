#include "ZoomOption.h"

#include <algorithm>
#include <cmath>

namespace kwolte {

std::optional<Zoom> Zoom::parse(const QString& text)
{
    QString v = text.trimmed().toLower();
    if (v == QLatin1String("auto"))
        return Zoom{};
    v.replace(QLatin1Char(','), QLatin1Char('.'));  // Dutch writes 1,5
    bool ok = false;
    const double factor = v.toDouble(&ok);
    if (!ok || !std::isfinite(factor) || factor < Smallest || factor > Largest)
        return std::nullopt;
    return Zoom{false, factor};
}

double fittingZoom(const QSize& available)
{
    if (available.width() <= 0 || available.height() <= TitleBarAllowance)
        return 1;
    const double across = double(available.width()) / DesignPlayArea.width();
    const double down = double(available.height() - TitleBarAllowance) / DesignPlayArea.height();
    // Steps of 0.05 keep the design's lines on whole pixels more often than
    // an arbitrary factor would; the small epsilon keeps 2.4 from becoming 2.35.
    const double stepped = std::floor(std::min(across, down) * 20 + 1e-9) / 20;
    return std::clamp(stepped, Zoom::Smallest, Zoom::Largest);
}

double zoomFor(const Zoom& zoom, const QSize& available)
{
    const double fitting = fittingZoom(available);
    if (zoom.fit)
        return fitting;
    if (available.isEmpty())
        return zoom.factor;
    return std::min(zoom.factor, fitting);
}

} // namespace kwolte

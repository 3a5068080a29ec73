#pragma once

#include "TuneRenderer.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace tunerender {

// Encodes a rendering as Ogg Vorbis with the given comments ("NAME=value").
// The stream's serial number is given, not drawn, and nothing else varies, so
// the same rendering gives the same bytes every time. Empty on failure.
QByteArray encodeVorbis(const Rendering& rendering, int rate, float quality, const QList<QByteArray>& comments,
                        std::uint32_t serial);

} // namespace tunerender

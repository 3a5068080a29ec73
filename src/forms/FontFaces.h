#pragma once

#include <QString>
#include <QStringList>

namespace kwolte {

// The window designs name Windows faces (Arial, Courier New). Where such a
// face is not installed, fontconfig stands in one with the same metrics
// (Liberation Sans for Arial); but a family Qt does not know makes it sort
// every installed font for fallbacks before it gets there, about a fifth of
// the first window's start. The same stand-in is chosen here, from
// fontconfig's own table of metric-compatible faces, and Qt is asked for it by
// name.
//
// The face to ask for: the design's face if it is installed, else the first
// installed face of its metric-compatible stand-ins, else the design's face
// unchanged (fontconfig's fallback decides, as before).
QString faceToAsk(const char* designFace, const QStringList& installedFamilies);

// The same for the families Qt knows on this desktop (read once).
QString installedFace(const char* designFace);

} // namespace kwolte

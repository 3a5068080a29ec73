#pragma once

#include <QImage>
#include <QString>

class QIODevice;

namespace kwolte {

// Every picture also comes drawn at twice its design size, beside it as
// "name@2x.ext". Where the screen shows more than one of its pixels for each
// design pixel (a zoomed game, a high-DPI screen) that copy is the one shown,
// scaled down smoothly; elsewhere the design's own picture is.

// The file to read for path: its @2x copy when the screen would use it and it
// is there; otherwise path itself.
QString sharpestPicture(const QString& path);

// Reads the sharpest picture for path; the image knows its pixel ratio, so it
// covers the design's size. A null image when neither file can be read.
// A ".pixels" file is a picture decoded when the program was built (see
// writeDecodedPicture): the first window shows one without decoding a PNG.
QImage readSharpestPicture(const QString& path);

// Writes image as the pixels it holds, with its size and pixel format, for
// readSharpestPicture to take back as the very same image. Only 32-bit
// formats (RGB32, ARGB32, ARGB32_Premultiplied); false for any other.
bool writeDecodedPicture(const QImage& image, QIODevice& out);

// The same for a picture the game cannot do without: when it cannot be read
// the program stops with FatalError::fileNotFound(path).
QImage readNeededPicture(const QString& path);

} // namespace kwolte

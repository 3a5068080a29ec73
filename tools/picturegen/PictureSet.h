#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kwolte::picturegen {

// One file the generator makes, named relative to the repository root.
struct PictureFile {
    QString path;
    QSize size;
    QByteArray format;     // as QImageReader names it: png, jpeg, gif
    bool seeThrough;       // drawn on a transparent background
    int scale = 1;         // 2: the same drawing at twice the design size
};
// Every picture of the design comes at scale 1 and 2; the program's own icon
// has its sizes of its own and comes once.
QVector<PictureFile> pictureFiles();

// The scales each picture of the design is drawn at.
QList<int> pictureScales();
// Where the picture at a scale lies: "Beeld/winter1.jpg" becomes
// "Beeld/winter1@2x.jpg" at scale 2, the name Qt looks for on zoomed screens.
QString scaledPath(const QString& path, int scale);

constexpr int JpegQuality = 85;
// At the design size; a picture at scale 2 has four times the pixels and may
// take four times the bytes.
constexpr qint64 MaxJpegBytes = 120 * 1024;

// What the animated snowman must look like after each of its frames, per scale.
using SnowmanScreens = QMap<int, QVector<QImage>>;

// Draws every picture into root/assets and root/data/Beeld and writes
// assets/assets.qrc. snowmanScreens receives the snowman's screens, for the check.
bool writePictures(const QString& root, SnowmanScreens* snowmanScreens, QString* error);

// Everything that is wrong with the pictures under root; empty when all is
// well. With snowmanScreens the animations are also compared, frame by frame,
// with what they were drawn to look like.
QStringList checkPictures(const QString& root, const SnowmanScreens& snowmanScreens = {});

} // namespace kwolte::picturegen

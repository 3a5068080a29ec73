#pragma once

#include <QByteArray>
#include <QImage>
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
};
QVector<PictureFile> pictureFiles();

constexpr int JpegQuality = 85;
constexpr qint64 MaxJpegBytes = 120 * 1024;

// Draws every picture into root/assets and root/data/Beeld and writes
// assets/assets.qrc. snowmanScreens receives what the animated snowman must
// look like after each of its frames, for the check.
bool writePictures(const QString& root, QVector<QImage>* snowmanScreens, QString* error);

// Everything that is wrong with the pictures under root; empty when all is
// well. With snowmanScreens the animation is also compared, frame by frame,
// with what it was drawn to look like.
QStringList checkPictures(const QString& root, const QVector<QImage>& snowmanScreens = {});

} // namespace kwolte::picturegen

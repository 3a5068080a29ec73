#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// Sends SDL's output to a file in a folder of its own, so a test can look at
// the samples that really came out. Made before the audio device opens (SDL
// reads these when its audio starts).
struct DiskAudioOutput {
    QTemporaryDir dir;
    QString file = dir.filePath("out.raw");

    DiskAudioOutput()
    {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(file));
    }
    QByteArray samples() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// SDL's audio driver for the tests and the benchmarks, set before the audio
// device opens (SDL reads these when its audio starts).

// Sends SDL's output to a file in a folder of its own, so a test can look at
// the samples that really came out. Unthrottled, the disk driver writes as
// fast as it can instead of in real time.
struct DiskAudioOutput {
    QTemporaryDir dir;
    QString file = dir.filePath("out.raw");
    bool unthrottled;

    explicit DiskAudioOutput(bool unthrottled = false) : unthrottled(unthrottled)
    {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(file));
        if (unthrottled)
            qputenv("SDL_DISKAUDIODELAY", "0");
    }
    ~DiskAudioOutput()
    {
        if (unthrottled)
            qunsetenv("SDL_DISKAUDIODELAY");
    }
    DiskAudioOutput(const DiskAudioOutput&) = delete;
    DiskAudioOutput& operator=(const DiskAudioOutput&) = delete;

    QByteArray samples() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Without a sound card, SDL's dummy driver plays in real time into nothing,
// so SDL_mixer still does all its decoding; a driver set outside is kept.
inline void useDummyAudioUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
}

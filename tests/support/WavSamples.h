#pragma once

#include <QByteArray>
#include <QtEndian>

// The samples of a PCM WAV file: the body of its "data" chunk.
inline QByteArray wavSamples(const QByteArray& wav)
{
    for (int at = 12; at + 8 <= wav.size();) {
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + at + 4);
        if (wav.mid(at, 4) == "data")
            return wav.mid(at + 8, int(size));
        at += 8 + int(size) + int(size & 1);
    }
    return {};
}

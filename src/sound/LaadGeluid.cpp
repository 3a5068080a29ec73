/*
 * Reads a sound file into memory in pieces of up to 1024 bytes until a read returns 0.
 */
#include "LaadGeluid.h"

#include <QFile>

namespace kwolte {

QByteArray laadGeluid(const AppPaths& paths, const QString& name)
{
    QFile file(paths.dataFile(QStringLiteral("Geluid"), name));
    if (!file.open(QIODevice::ReadOnly))
        return {};

    QByteArray result;
    result.reserve(qMax<qint64>(file.size(), 0));
    char piece[1024];
    for (;;) {
        const qint64 n = file.read(piece, sizeof piece);
        // Drops the pieces already gathered, so a sound is never returned cut short.
        if (n < 0)
            return {};
        if (n == 0)
            break;
        result.append(piece, n);
    }
    return result;
}

} // namespace kwolte

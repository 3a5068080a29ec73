/*
 * Picks the font family to request for a design's face: faceToAsk() searches a given list of
 * families, and installedFace() feeds it Qt's list and remembers each answer.
 */
#include "FontFaces.h"

#include <QFontDatabase>
#include <QHash>

#include <cstring>

namespace kwolte {

namespace {

struct StandIns {
    const char* face;
    const char* metricCompatible[4];  // in fontconfig's order (30-metric-aliases.conf)
};

constexpr StandIns Table[] = {
    {"Arial", {"Arimo", "Liberation Sans", "Albany", "Albany AMT"}},
    {"Courier New", {"Cousine", "Liberation Mono", "Cumberland", "Cumberland AMT"}},
};

} // namespace

QString faceToAsk(const char* designFace, const QStringList& installedFamilies)
{
    const QString face = QString::fromLatin1(designFace);
    if (installedFamilies.contains(face, Qt::CaseInsensitive))
        return face;
    for (const StandIns& row : Table) {
        if (qstricmp(row.face, designFace) != 0)
            continue;
        // The order decides: with Arial missing and both Albany and Liberation Sans installed,
        // Liberation Sans is returned.
        for (const char* standIn : row.metricCompatible) {
            const QString candidate = QString::fromLatin1(standIn);
            if (installedFamilies.contains(candidate, Qt::CaseInsensitive))
                return candidate;
        }
    }
    return face;
}

QString installedFace(const char* designFace)
{
    // The installed fonts do not change while the game runs; the windows ask
    // for a handful of faces many times.
    static const QStringList families = QFontDatabase::families();
    static QHash<QByteArray, QString> chosen;
    // The key copies the characters, so the caller's string need not outlive the call.
    const QByteArray key(designFace);
    auto it = chosen.constFind(key);
    if (it == chosen.constEnd())
        it = chosen.insert(key, faceToAsk(designFace, families));
    return *it;
}

} // namespace kwolte

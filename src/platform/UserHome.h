#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <QString>

namespace kwolte {

// The home folder the program uses: HOME when it names a folder of its own
// (absolute, not the file system's root), else the home the password
// database gives, else none (empty). Without a home Qt would put the user's
// folders at the root (/.local, /.cache).
QByteArray homeFolder(const QByteArray& homeVariable, const QByteArray& passwordHome);

// Sets HOME from the password database when it is unset, empty, relative or
// the root, so Qt and every library agree on one home. Call it before the
// application object.
void settleHome();

// The user's folder of that kind (QStandardPaths::writableLocation), or empty
// when it would lie at the file system's root because there is no home: the
// program then keeps nothing there rather than write at /.
QString userLocation(QStandardPaths::StandardLocation type);

} // namespace kwolte

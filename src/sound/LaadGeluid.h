#pragma once

#include "AppInfo.h"

#include <QByteArray>
#include <QString>

namespace kwolte {

// The whole file "<dataPath>/Geluid/<name>", byte for byte; empty when the folder
// or the file is missing or a read fails. Nothing is reported: a sound that
// cannot be loaded simply stays silent.
QByteArray laadGeluid(const AppPaths& paths, const QString& name);

} // namespace kwolte

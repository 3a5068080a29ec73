/*
 * Words the message for a file that cannot be read.
 */
#include "FatalError.h"

namespace kwolte {

FatalError FatalError::fileNotFound(const QString& path)
{
    return FatalError(QStringLiteral("Bestand niet gevonden of onleesbaar:\n%1").arg(path));
}

} // namespace kwolte

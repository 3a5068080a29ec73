/*
 * Converts the pad choice to and from its text; both directions must use the same three words, or
 * a written choice would not read back.
 */
#include "PadChoice.h"

namespace kwolte {

std::optional<PadChoice> parsePadChoice(const QString& text)
{
    // The match is exact and case-sensitive: "Auto" gives nullopt.
    if (text == QLatin1String("auto"))
        return PadChoice::Auto;
    if (text == QLatin1String("on"))
        return PadChoice::On;
    if (text == QLatin1String("off"))
        return PadChoice::Off;
    return std::nullopt;
}

QString padChoiceName(PadChoice choice)
{
    switch (choice) {
    case PadChoice::On:
        return QStringLiteral("on");
    case PadChoice::Off:
        return QStringLiteral("off");
    case PadChoice::Auto:
        break;
    }
    return QStringLiteral("auto");
}

} // namespace kwolte

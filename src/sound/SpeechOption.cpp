#include "SpeechOption.h"

#include <QtGlobal>

#include <optional>

namespace kwolte {

namespace {

std::optional<bool> onOrOff(const QString& value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("on"))
        return true;
    if (v == QLatin1String("off"))
        return false;
    return std::nullopt;
}

} // namespace

bool speechWanted(const QString& commandLineValue, const QString& environmentValue)
{
    if (const auto given = onOrOff(commandLineValue))
        return *given;
    if (const auto set = onOrOff(environmentValue))
        return *set;
    return true;
}

QString speechArgument(const QStringList& arguments)
{
    static const QString Option = QStringLiteral("--speech");
    QString value;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a.startsWith(Option + QLatin1Char('=')))
            value = a.mid(Option.size() + 1);
        else if (a == Option && i + 1 < arguments.size())
            value = arguments.at(++i);
    }
    return value;
}

bool speechWanted(const QStringList& arguments)
{
    return speechWanted(speechArgument(arguments), qEnvironmentVariable("KWOLTE_SPEECH"));
}

} // namespace kwolte

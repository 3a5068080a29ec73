/*
 * Decides whether the game speaks by asking the command line, then the environment, then the
 * caller's default. Both texts pass through onOrOff(), whose empty answer lets the next source
 * decide. The overload that takes the argument list gathers the two values, reports an unusable
 * environment value and leaves the decision to the other overload.
 */
#include "SpeechOption.h"

#include <QtGlobal>

#include <cstdio>
#include <optional>

namespace kwolte {

namespace {

// Case and spaces count: "On" or "off " gives no answer, just as an empty value does.
std::optional<bool> onOrOff(const QString& value)
{
    if (value == QLatin1String("on"))
        return true;
    if (value == QLatin1String("off"))
        return false;
    return std::nullopt;
}

} // namespace

bool isSpeechValue(const QString& value) { return onOrOff(value).has_value(); }

bool speechWanted(const QString& commandLineValue, const QString& environmentValue, bool otherwise)
{
    if (const auto given = onOrOff(commandLineValue))
        return *given;
    if (const auto set = onOrOff(environmentValue))
        return *set;
    return otherwise;
}

QString speechEnvironmentComplaint(const QString& environmentValue)
{
    if (environmentValue.isEmpty() || isSpeechValue(environmentValue))
        return QString();
    return QStringLiteral("kwolte: KWOLTE_SPEECH kent de waarde '%1' niet (on of off) en wordt genegeerd")
        .arg(environmentValue);
}

QString speechArgument(const QStringList& arguments)
{
    static const QString Prefix = QStringLiteral("--speech=");
    QString value;
    // Runs to the end without a break, so "--speech=on --speech=off" gives "off".
    for (int i = 1; i < arguments.size(); ++i)
        if (arguments.at(i).startsWith(Prefix))
            value = arguments.at(i).mid(Prefix.size());
    return value;
}

bool speechWanted(const QStringList& arguments, bool otherwise)
{
    const QString environment = qEnvironmentVariable("KWOLTE_SPEECH");
    const QString complaint = speechEnvironmentComplaint(environment);
    if (!complaint.isEmpty())
        std::fprintf(stderr, "%s\n", complaint.toLocal8Bit().constData());
    return speechWanted(speechArgument(arguments), environment, otherwise);
}

} // namespace kwolte

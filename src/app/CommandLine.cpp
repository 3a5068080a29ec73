#include "CommandLine.h"

#include "SpeechOption.h"
#include "ZoomOption.h"

#include <cstdio>

#ifndef KWOLTE_VERSION
#define KWOLTE_VERSION "0"
#endif

namespace kwolte {

const QList<CommandLineOption>& commandLineOptions()
{
    static const QList<CommandLineOption> options = {
        {QStringLiteral("help"), QStringLiteral("h"), QString(), QStringLiteral("toont deze hulp en stopt")},
        {QStringLiteral("version"), QString(), QString(), QStringLiteral("toont het versienummer en stopt")},
        {QStringLiteral("parents"), QString(), QString(),
         QStringLiteral("opent het venster voor de ouders in plaats van het spel")},
        {QStringLiteral("speech"), QString(), QStringLiteral("on|off"),
         QStringLiteral("leest de vraag voor (on, ook met KWOLTE_SPEECH) of zwijgt (off)"),
         isSpeechValue},
        {QStringLiteral("zoom"), QString(), QStringLiteral("auto|1..4"),
         QStringLiteral("vult het scherm (auto, ook met KWOLTE_ZOOM) of vergroot met een vaste factor;"
                        " 1 is de oorspronkelijke grootte"),
         [](const QString& value) { return Zoom::parse(value).has_value(); }},
    };
    return options;
}

namespace {

const CommandLineOption* findLong(const QString& name)
{
    for (const CommandLineOption& option : commandLineOptions())
        if (option.name == name)
            return &option;
    return nullptr;
}

const CommandLineOption* findShort(const QString& letter)
{
    for (const CommandLineOption& option : commandLineOptions())
        if (!option.shortName.isEmpty() && option.shortName == letter)
            return &option;
    return nullptr;
}

CommandLine failed(const QString& why)
{
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.error = why;
    return result;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine result;
    for (const QString& argument : arguments) {
        const CommandLineOption* option = nullptr;
        QString value;
        bool hasValue = false;
        if (argument.startsWith(QLatin1String("--")) && argument.size() > 2) {
            const qsizetype equals = argument.indexOf(QLatin1Char('='));
            const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
            option = findLong(name);
            hasValue = equals >= 0;
            value = hasValue ? argument.mid(equals + 1) : QString();
        } else if (argument.size() == 2 && argument.startsWith(QLatin1Char('-'))) {
            option = findShort(argument.mid(1));
        }
        if (!option && !argument.startsWith(QLatin1Char('-')))
            return failed(QStringLiteral("onverwacht argument: %1").arg(argument));
        if (!option)
            return failed(QStringLiteral("onbekende optie: %1").arg(argument));
        if (option->valueName.isEmpty() && hasValue)
            return failed(QStringLiteral("--%1 neemt geen waarde").arg(option->name));
        if (!option->valueName.isEmpty() && !hasValue)
            return failed(QStringLiteral("--%1 vraagt een waarde: --%1=%2").arg(option->name, option->valueName));
        if (option->accepts && !option->accepts(value))
            return failed(QStringLiteral("--%1 kent de waarde '%2' niet: --%1=%3")
                              .arg(option->name, value, option->valueName));
        result.values.insert(option->name, value);
        if (result.action == CommandLine::Action::Run) {
            if (option->name == QLatin1String("help"))
                result.action = CommandLine::Action::Help;
            else if (option->name == QLatin1String("version"))
                result.action = CommandLine::Action::Version;
        }
    }
    return result;
}

QString helpText()
{
    QString text = QStringLiteral("Gebruik: kwolte [OPTIE]...\n"
                                  "Kwolte, een telspel voor kinderen van 4 tot 7 jaar.\n"
                                  "Zonder opties start het spel.\n\n"
                                  "Opties:\n");
    QStringList left;
    int width = 0;
    for (const CommandLineOption& option : commandLineOptions()) {
        QString words = option.shortName.isEmpty() ? QStringLiteral("    ") : QStringLiteral("-%1, ").arg(option.shortName);
        words += QStringLiteral("--") + option.name;
        if (!option.valueName.isEmpty())
            words += QLatin1Char('=') + option.valueName;
        left << words;
        width = qMax(width, int(words.size()));
    }
    for (int i = 0; i < left.size(); ++i)
        text += QStringLiteral("  ") + left.at(i).leftJustified(width + 3) + commandLineOptions().at(i).description
                + QLatin1Char('\n');
    return text;
}

QString versionText() { return QStringLiteral("kwolte %1\n").arg(QStringLiteral(KWOLTE_VERSION)); }

int answerCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = parseCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::Run:
        return -1;
    case CommandLine::Action::Help:
        std::fputs(helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(versionText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "kwolte: %s\n\n%s", line.error.toLocal8Bit().constData(),
                     helpText().toLocal8Bit().constData());
        return 2;
    }
    return 2;
}

} // namespace kwolte

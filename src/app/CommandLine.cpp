/*
 * Turns the arguments and three environment variables into a CommandLine, and answers those that
 * do not start the game. One table, commandLineOptions(), feeds the parser, the reading of values,
 * the error messages and the help text, so they cannot drift apart. parseCommandLine prints
 * nothing: it returns an action with options, warnings or an error. answerCommandLine does the
 * printing and returns an exit code, or -1 when the program should go on.
 */
#include "CommandLine.h"

#include "PadChoice.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#ifndef KWOLTE_VERSION
#define KWOLTE_VERSION "0"
#endif

namespace kwolte {

namespace {

// The value is ignored: this option has none, and parseCommandLine passes an empty string.
bool takeParents(const QString&, Options& options)
{
    options.parents = true;
    return true;
}

// Only "on" and "off" as written count: "uit", "OFF" and " off" do not.
bool takeSpeech(const QString& value, Options& options)
{
    if (value != QLatin1String("on") && value != QLatin1String("off"))
        return false;
    options.speech = value == QLatin1String("on");
    return true;
}

bool takeZoom(const QString& value, Options& options)
{
    const std::optional<Zoom> zoom = Zoom::parse(value);
    // The option changes only on success, so a refused value leaves what stood there before.
    // parseCommandLine relies on this when it merely warns about a wrong environment value.
    if (zoom)
        options.zoom = *zoom;
    return zoom.has_value();
}

bool takePad(const QString& value, Options& options)
{
    const std::optional<PadChoice> pad = parsePadChoice(value);
    if (pad)
        options.pad = pad;
    return pad.has_value();
}

} // namespace

const QList<CommandLineOption>& commandLineOptions()
{
    // The order here is the order in the help text. An empty value name makes an option a plain
    // switch. help and version have no take function, so the loop over the values skips them and
    // parseCommandLine handles them at its end. The list is built once, and the returned reference
    // stays good while the program runs.
    static const QList<CommandLineOption> options = {
        {QStringLiteral("help"), QStringLiteral("h"), QString(), QStringLiteral("toont deze hulp en stopt")},
        {QStringLiteral("version"), QString(), QString(), QStringLiteral("toont het versienummer en stopt")},
        {QStringLiteral("parents"), QString(), QString(),
         QStringLiteral("opent het venster voor de ouders in plaats van het spel"), nullptr, takeParents},
        {QStringLiteral("speech"), QString(), QStringLiteral("on|off"),
         QStringLiteral("leest de vraag voor (on, ook met KWOLTE_SPEECH) of zwijgt (off)"), "KWOLTE_SPEECH",
         takeSpeech},
        {QStringLiteral("zoom"), QString(), QStringLiteral("auto|1..4"),
         QStringLiteral("vult het scherm (auto, ook met KWOLTE_ZOOM) of vergroot met een vaste factor;"
                        " 1 is de oorspronkelijke grootte"),
         "KWOLTE_ZOOM", takeZoom},
        {QStringLiteral("pad"), QString(), QStringLiteral("on|off|auto"),
         QStringLiteral("toont de cijfertoetsen op het scherm (on), nooit (off) of bij een aanraakscherm"
                        " (auto, ook met KWOLTE_PAD)"),
         "KWOLTE_PAD", takePad},
    };
    return options;
}

namespace {

CommandLine failed(const QString& why)
{
    CommandLine result;
    result.action = CommandLine::Action::Error;
    result.error = why;
    return result;
}

// The parser's own complaint, said in Dutch and naming the argument as written.
QString parseError(const QCommandLineParser& parser, const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        // Strips the dashes and the value: "--zoom=3" gives "zoom", "-h" gives "h".
        const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1).section(QLatin1Char('='), 0, 0);
        if (parser.unknownOptionNames().contains(name))
            return QStringLiteral("onbekende optie: %1").arg(argument);
        for (const CommandLineOption& option : commandLineOptions()) {
            if (name != option.name && name != option.shortName)
                continue;
            if (option.valueName.isEmpty() && argument.contains(QLatin1Char('=')))
                return QStringLiteral("--%1 neemt geen waarde").arg(option.name);
            // An option without "=" takes the next argument as its value, whatever that is, so a
            // value can be missing only at the very end: in "--speech --zoom" the word "--zoom" is
            // the value of speech.
            if (!option.valueName.isEmpty() && argument == arguments.last())
                return QStringLiteral("--%1 vraagt een waarde: --%1=%2").arg(option.name, option.valueName);
        }
    }
    return parser.errorText();
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QCommandLineParser parser;
    // -h is --help; -platform and the like are no options of ours.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const CommandLineOption& option : commandLineOptions()) {
        QStringList names{option.name};
        if (!option.shortName.isEmpty())
            names.prepend(option.shortName);
        parser.addOption(QCommandLineOption(names, option.description, option.valueName));
    }
    // The parser would take a lone "--" as the end of the options.
    if (arguments.contains(QLatin1String("--")))
        return failed(QStringLiteral("onverwacht argument: --"));
    // The parser skips the first entry as the program's name, so one is put in front; the caller's
    // list must not contain it.
    if (!parser.parse(QStringList{QStringLiteral("kwolte")} + arguments))
        return failed(parseError(parser, arguments));
    if (!parser.positionalArguments().isEmpty())
        return failed(QStringLiteral("onverwacht argument: %1").arg(parser.positionalArguments().first()));

    CommandLine result;
    for (const CommandLineOption& option : commandLineOptions()) {
        if (!option.take)
            continue;
        // The command line beats the environment: when the option is given, its variable is not
        // even read and gives no warning.
        if (parser.isSet(option.name)) {
            // A switch gets one empty value, so that its take function runs once.
            const QStringList values =
                option.valueName.isEmpty() ? QStringList{QString()} : parser.values(option.name);
            for (const QString& value : values)  // each must be right; the last one counts
                if (!option.take(value, result.options))
                    return failed(QStringLiteral("--%1 kent de waarde '%2' niet: --%1=%3")
                                      .arg(option.name, value, option.valueName));
        } else if (option.environment) {
            const QString value = environment.value(QLatin1String(option.environment));
            // A wrong variable does not stop the program as a wrong option does: KWOLTE_SPEECH=uit
            // adds a warning and leaves speech as it was. An empty variable counts as not set.
            if (!value.isEmpty() && !option.take(value, result.options))
                result.warnings << QStringLiteral("%1 kent de waarde '%2' niet (%3) en wordt genegeerd")
                                       .arg(QLatin1String(option.environment), value, option.valueName);
        }
    }
    // The first of the two wins: "--version --help" shows the version. Values have been checked by
    // now, so "--speech=uit --help" is an error and not a call for help.
    for (const QString& name : parser.optionNames()) {  // in the order given
        if (name == QLatin1String("help") || name == QLatin1String("h")) {
            result.action = CommandLine::Action::Help;
            break;
        }
        if (name == QLatin1String("version")) {
            result.action = CommandLine::Action::Version;
            break;
        }
    }
    return result;
}

// Must run before versionText(), which reads both back from QCoreApplication.
void nameProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("kwolte"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KWOLTE_VERSION));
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
        // Both forms are four characters wide, so the long names line up below each other.
        QString words = option.shortName.isEmpty() ? QStringLiteral("    ") : QStringLiteral("-%1, ").arg(option.shortName);
        words += QStringLiteral("--") + option.name;
        if (!option.valueName.isEmpty())
            words += QLatin1Char('=') + option.valueName;
        left << words;
        // The longest entry sets the column: "--pad=on|off|auto" with its four blanks is 21 wide,
        // so with the indent of 2 and the gap of 3 each description starts after 26 characters.
        width = qMax(width, int(words.size()));
    }
    for (int i = 0; i < left.size(); ++i)
        text += QStringLiteral("  ") + left.at(i).leftJustified(width + 3) + commandLineOptions().at(i).description
                + QLatin1Char('\n');
    return text;
}

QString versionText()
{
    return QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
}

int answerCommandLine(const CommandLine& line)
{
    // Warnings are printed only when the game is to start; help and version leave standard error
    // empty. Help that was asked for goes to standard output, help after a mistake to standard
    // error.
    switch (line.action) {
    case CommandLine::Action::Run:
        for (const QString& warning : line.warnings)
            std::fprintf(stderr, "kwolte: %s\n", warning.toLocal8Bit().constData());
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
    // Reached only when action holds none of the values above; it then counts as an error.
    return 2;
}

} // namespace kwolte

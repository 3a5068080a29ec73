#pragma once

#include "PadChoice.h"
#include "ZoomOption.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace kwolte {

// What the command line (or the environment in its place) asks of this run.
struct Options {
    bool parents = false;        // the parents' window instead of the game
    std::optional<bool> speech;  // unset: the start settings decide
    Zoom zoom;                   // fill the screen unless told otherwise
    std::optional<PadChoice> pad;  // unset: the start settings decide
};

// One option of the command line: a row of the table --help lists. An option
// with a valueName takes a value ("--zoom=2" or "--zoom 2"); one without stands
// alone. Adding an option is adding a row (and its field in Options).
struct CommandLineOption {
    QString name;       // without the leading "--"
    QString shortName;  // one letter without "-", or empty
    QString valueName;  // empty: takes no value
    QString description;
    // Read when the option is not given; a value there the option does not
    // know is ignored and said on standard error.
    const char* environment = nullptr;
    // Puts the value into the options; false for a value it does not know,
    // leaving the options as they were. nullptr: --help and --version.
    bool (*take)(const QString& value, Options& options) = nullptr;
};

// Every option, in the order --help lists them.
const QList<CommandLineOption>& commandLineOptions();

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    Options options;
    QString error;         // what was wrong, for Action::Error
    QStringList warnings;  // environment values that were ignored
};

// Reads the arguments after the program's name, with the environment as the
// fallback for options not given. The first of --help and --version decides;
// anything unknown, and any value an option does not know, is an error.
CommandLine parseCommandLine(const QStringList& arguments,
                             const QProcessEnvironment& environment = QProcessEnvironment());

// Gives QCoreApplication the name and version that --version says.
void nameProgram();

QString helpText();
QString versionText();

// Answers --help, --version and mistakes on the terminal, before any window
// system is touched, and says ignored environment values. Returns the exit
// status, or -1 when the program should run with line.options.
int answerCommandLine(const CommandLine& line);

} // namespace kwolte

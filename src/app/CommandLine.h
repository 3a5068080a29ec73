#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace kwolte {

// One option of the command line. An option with a valueName is written
// "--name=value"; one without stands alone.
struct CommandLineOption {
    QString name;       // without the leading "--"
    QString shortName;  // one letter without "-", or empty
    QString valueName;  // empty: takes no value
    QString description;
    bool (*accepts)(const QString& value) = nullptr;  // nullptr: any value
};

// Every option the program knows, in the order --help lists them. A new option
// is one more row here; its value arrives in CommandLine::values.
const QList<CommandLineOption>& commandLineOptions();

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QMap<QString, QString> values;  // long name -> value ("" for a plain option)
    QString error;                  // what was wrong, for Action::Error
};

// Reads the arguments after the program's name. The first of --help and
// --version decides; anything unknown is an error.
CommandLine parseCommandLine(const QStringList& arguments);

QString helpText();
QString versionText();

// Answers --help, --version and mistakes on the terminal, before any window
// system is touched. Returns the exit status, or -1 when the program should run.
int answerCommandLine(int argc, char** argv);

} // namespace kwolte

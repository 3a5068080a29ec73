#pragma once

#include <QString>

namespace kwolte {

// The application title shown in captions and message titles.
inline const QString AppTitle = QStringLiteral("KWOLTE");

// The two bases every file is found under: the program's own folder (pictures,
// sound effects, help text, top ten) and the process's working folder (tunes,
// the animated picture and its frame file). Passed in, so tests can point them
// at temporary folders.
struct AppPaths {
    QString appPath;   // no trailing separator
    QString workPath;  // no trailing separator

    static AppPaths fromProcess();

    // "<appPath>/<sub>/<name>" with the platform separator.
    QString underApp(const QString& sub, const QString& name) const;
    QString underWork(const QString& sub, const QString& name) const;
};

// The player's name, set once by the start-up sequence.
struct Player {
    QString name;
};

} // namespace kwolte

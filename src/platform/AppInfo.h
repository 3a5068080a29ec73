#pragma once

#include <QString>

namespace kwolte {

// The application title shown in captions and message titles.
inline const QString AppTitle = QStringLiteral("KWOLTE");

// The two folders every file is found under. Passed in, so tests can point
// them at temporary folders.
//   appPath:  the program's own folder. An unpacked copy keeps its top ten in
//             Data/scores1.dat here.
//   dataPath: the folder that holds the read-only Beeld, Geluid and Data/Help.txt:
//             the program's own folder for an unpacked copy (and the build
//             folder), <prefix>/share/kwolte for an installed program.
// The working folder plays no part: the program finds everything the same way
// wherever it is started from.
struct AppPaths {
    QString appPath;   // no trailing separator
    QString dataPath;  // no trailing separator

    // The folders of the running program.
    static AppPaths fromProcess();
    // The folders of a program whose executable lies in programFolder: its data
    // folder is programFolder when Beeld lies beside the program, else
    // programFolder/installedData when that is a folder, else programFolder
    // (so a missing picture is named where an unpacked copy would have it).
    static AppPaths forProgramIn(const QString& programFolder, const QString& installedData);

    // "<appPath>/<sub>/<name>" with the platform separator.
    QString underApp(const QString& sub, const QString& name) const;
    // "<dataPath>/<sub>/<name>" with the platform separator.
    QString dataFile(const QString& sub, const QString& name) const;
};

// The folder the audio module is loaded from: the program's folder when the
// module lies there (unpacked copy, build folder), else
// programFolder/installedModules (installed program).
QString audioModuleFolder(const QString& programFolder, const QString& moduleFileName,
                          const QString& installedModules);
// The same for the running program.
QString audioModuleFolder();

// The player's name, set once by the start-up sequence.
struct Player {
    QString name;
};

} // namespace kwolte

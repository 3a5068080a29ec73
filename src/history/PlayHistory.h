#pragma once

#include "ExerciseLog.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace kwolte {

// The game's play history while it runs: every judged exercise stored, and on
// a class's computer sent on to the class server. It is a library of its own
// (Qt SQL, SQLite and the class server's side), which the game loads once its
// first window is up; see LazyPlayHistory.
class PlayHistory : public ExerciseLog {
public:
    // The end begins: from now on nothing waits past its bound. Deleting the
    // history waits for what is still being stored.
    virtual void finish() = 0;
};

struct PlayHistoryStart {
    QString file;          // the history's database
    QString classService;  // both empty: this computer is in no class
    QString className;
};

// The library's entry (extern "C", found by name).
using KwolteOpenPlayHistory = PlayHistory* (*)(const PlayHistoryStart& start);
inline constexpr char OpenPlayHistoryEntry[] = "kwolte_open_play_history_1";
inline constexpr char PlayHistoryLibraryFile[] = "libkwolte-history.so";

// The history lies beside the top ten.
inline QString playHistoryFileBeside(const QString& topTenFile)
{
    return QDir::toNativeSeparators(QFileInfo(topTenFile).absoluteDir().filePath(QStringLiteral("kwolte.sqlite")));
}

} // namespace kwolte

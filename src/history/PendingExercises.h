#pragma once

#include "ExerciseRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kwolte {

// Exercises the game could not store in the play history before it ended
// (the database held by another program, or not usable), kept in small files
// beside it until a later start stores them:
//   kwolte.sqlite.pending-<process>-<time>-<n>
// Each file is written once, in full, under a name of its own, and never
// changed afterwards: it is written under a temporary name, flushed to disk
// and then renamed, so a reader sees a whole file or none. A file is removed
// only once every exercise in it is in the database or in a newer pending
// file; storing one twice does no harm, the database keeps an exercise once
// (its series and its number are its key).
//
// Reading never follows a link and never opens anything but a regular file of
// ours (a FIFO would block); a file that is not what we wrote is set aside as
// <name>.unreadable, never read again and never removed.
class PendingExercises {
public:
    // A pending file larger than this was not written by us.
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

    // The pending files beside that database, oldest first; only their
    // names: nothing is opened, and a missing folder has none.
    static QStringList find(const QString& databaseFile);

    enum class Read { Ok, Gone, Odd, Unreadable };
    // Reads one pending file. Gone: removed meanwhile. Odd: not a regular file
    // of ours (left alone). Unreadable: not what we write (why says what).
    static Read read(const QString& path, QList<ExerciseRecord>* exercises, QString* why);

    // Writes the exercises into a new pending file beside the database, mode
    // 0600, durably; returns its name, or an empty string (why says why).
    static QString write(const QString& databaseFile, const QList<ExerciseRecord>& exercises, QString* why);

    // Renames an unreadable file to <name>.unreadable (never over another
    // file), so that no later start tries it again.
    static bool setAside(const QString& path);

    static QByteArray encode(const QList<ExerciseRecord>& exercises);
    // False when the bytes are not a list of exercises as encode() writes it.
    static bool decode(const QByteArray& bytes, QList<ExerciseRecord>* exercises, QString* why);
};

} // namespace kwolte

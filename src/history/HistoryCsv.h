#pragma once

#include "ExerciseRecord.h"

#include <QByteArray>
#include <QList>

namespace kwolte {

// The play history as a file a spreadsheet opens: UTF-8 with a byte-order
// mark, a header row, fields separated by semicolons, lines ending CR LF,
// times in ISO 8601 local time with the offset from UTC.
//
// A field holding a semicolon, a double quote or a line break is quoted, its
// quotes doubled. A text a child typed that begins like a formula (=, +, -, @,
// a tab or a carriage return) gets an apostrophe in front, so a spreadsheet
// shows it as text instead of running it.
class HistoryCsv {
public:
    static QByteArray format(const QList<ExerciseRecord>& exercises);
    static QString header();
    static QString row(const ExerciseRecord& exercise);
    static QString textField(const QString& text);
    static QString timeField(const QDateTime& time);
};

} // namespace kwolte

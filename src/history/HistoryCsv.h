#pragma once

#include "ExerciseRecord.h"

#include <QByteArray>
#include <QList>
#include <QVariantList>

namespace kwolte {

// The play history as a file a spreadsheet opens: UTF-8 with a byte-order
// mark, a header row, fields separated by semicolons, lines ending CR LF,
// times in ISO 8601 local time with the offset from UTC.
//
// Each value is written as what it is, or as an empty cell when it is not
// what its column holds (a time that is no time, a number that is text, a
// blob that is not UTF-8, a text holding a control character): a file never
// gets a control character, a NUL or a stand-in for bytes it could not read.
// A field holding a semicolon or a double quote is quoted, its quotes doubled.
// A text that a spreadsheet would take for a formula (=, +, -, @, after any
// leading white space) gets an apostrophe in front, so it is shown as text.
class HistoryCsv {
public:
    static constexpr int Columns = 13;

    static QByteArray format(const QList<ExerciseRecord>& exercises);
    // The byte-order mark and the header line: what a file starts with.
    static QByteArray beginning();
    static QString header();
    static QString row(const ExerciseRecord& exercise);
    // A row from the values as the database holds them, in the order of the
    // header's columns (naam, tijdstip, reeks, ...); missing ones are empty.
    static QString row(const QVariantList& fields);
    static QByteArray line(const QVariantList& fields);

    static QString textField(const QString& text);
    static QString timeField(const QDateTime& time);
};

} // namespace kwolte

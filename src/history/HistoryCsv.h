#pragma once

#include "ExerciseRecord.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariantList>

namespace kwolte {

// The play history as a file a spreadsheet opens: UTF-8 with a byte-order
// mark, a header row, fields separated by semicolons, lines ending CR LF.
// A time is the local date and time in the form spreadsheets take for a date
// (2026-12-17 17:36:25), with its offset from UTC in a column of its own
// (UTC+01:00). Series are numbered per child, 1, 2, 3... in the order they
// were begun.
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
    static constexpr int Columns = 14;

    // Gives each child's series their numbers, in the order first met.
    class Numbers {
    public:
        int of(const QString& child, const QString& series);

    private:
        QHash<QString, QHash<QString, int>> m_numbers;
    };

    static QByteArray format(const QList<ExerciseRecord>& exercises);
    // The byte-order mark and the header line: what a file starts with.
    static QByteArray beginning();
    static QString header();
    static QString row(const ExerciseRecord& exercise, Numbers* numbers = nullptr);
    // A row from the values as the database holds them (naam, tijdstip,
    // reeks, oefening, ...: the header's columns without utc); missing ones
    // are empty. Without numbers the series keeps its own name.
    static QString row(const QVariantList& fields, Numbers* numbers = nullptr);
    static QByteArray line(const QVariantList& fields, Numbers* numbers = nullptr);

    static QString textField(const QString& text);
    // The local date and time, and its offset from UTC.
    static QString timeField(const QDateTime& time);
    static QString offsetField(const QDateTime& time);
};

} // namespace kwolte

// The play history as the parents' window reads it. Each input is a short
// program of statements applied to a slice of the fixture's history (each
// child's first and last series: 55 exercises of three children, in the
// program's own tables): rows inserted, changed or removed with values of
// any SQLite type, and the tables themselves changed (a column renamed or
// dropped, the constraints or the index gone, a view in the table's place,
// another version number). Then the history is opened as
// the parents' window opens it and read: the children, each child's summary
// and exercises, everyone's exercises, and the CSV export of those.
//
// Whatever the statements, nothing crashes; and while the tables are the
// program's own, the reader's answers agree with each other (a child's
// summary counts its exercises) and the CSV of everyone's exercises is a
// well-formed table of one row per exercise without control characters.
#include "HistoryCsv.h"
#include "HistoryDatabase.h"
#include "HistoryFixture.h"
#include "HistoryReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace kwolte;

const char* const Columns[] = {"series_id", "exercise_no", "child", "played_at", "kind", "cells", "time_limit",
                               "symbol", "true_count", "answer", "is_right", "points", "took_ms"};
constexpr int ColumnCount = int(std::size(Columns));

// Texts the reader gives meaning to, and texts that have tripped exports.
const char* const Texts[] = {
    "Anna", "Bram", "Chlo\xc3\xab", "anna-01", "bram-04", "chloe-12", "letters", "digits", "",
    "2026-01-05T15:00:00.000Z", "2026-01-05T15:00:20Z", "2026-02-30T25:61:00Z", "1970-01-01T00:00:00+14:00",
    "9999-12-31T23:59:59.999Z", "-0001-01-01T00:00:00Z", "niet een tijd", " =1+1", "\t=SUM(A1)", "=HYPERLINK(\"x\")",
    "+31", "-2", "@x", "a;b", "\"quoted\"", "line\nbreak", "cr\rhere", "\xf0\x9f\x98\x80", "\xd7\x90", "A", "25", "50",
    "1e300", "NaN", "0x7fffffff", "  ",
};

// Changes to the tables; any of them ends the promise that answers agree.
const char* const SchemaChanges[] = {
    "DROP INDEX exercise_by_child",
    "ALTER TABLE exercise DROP COLUMN answer",
    "ALTER TABLE exercise DROP COLUMN took_ms",
    "ALTER TABLE exercise DROP COLUMN kind",
    "ALTER TABLE exercise RENAME COLUMN symbol TO teken",
    "ALTER TABLE exercise RENAME COLUMN played_at TO at",
    "ALTER TABLE exercise RENAME COLUMN child TO naam",
    "ALTER TABLE exercise ADD COLUMN extra TEXT DEFAULT 'x'",
    // Without constraints or index: NULLs and twice the same exercise may go in.
    "CREATE TABLE loose AS SELECT * FROM exercise; DROP TABLE exercise; ALTER TABLE loose RENAME TO exercise",
    "CREATE TABLE kept AS SELECT * FROM exercise; DROP TABLE exercise;"
    " CREATE VIEW exercise AS SELECT * FROM kept",
    "DROP TABLE exercise",
    "DELETE FROM exercise",
    "UPDATE kwolte_schema SET version = 1",
    "UPDATE kwolte_schema SET version = 0",
    "UPDATE kwolte_schema SET version = 99",
    "DELETE FROM kwolte_schema",
    "INSERT INTO kwolte_schema (version) VALUES (1)",
    "DROP TABLE kwolte_schema",
    "CREATE TABLE exercise_by_child (x)",
};

struct Value {
    QVariant value;
    bool asText = false;  // a blob stored as text: bytes that are no UTF-8
};

Value fuzzedValue(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange<int>(0, 8)) {
    case 0:
        return {QVariant(QMetaType::fromType<QString>())};
    case 1:
        return {qlonglong(in.ConsumeIntegralInRange<int>(-3, 60))};
    case 2:
        return {in.ConsumeIntegral<qlonglong>()};
    case 3: {
        const double special[] = {1e300, -1e300, 0.5, -0.0, std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(), 2147483648.0, -2147483649.0};
        return {in.PickValueInArray(special)};
    }
    case 4:
        return {in.ConsumeFloatingPoint<double>()};
    case 5:
        return {QString::fromUtf8(in.PickValueInArray(Texts))};
    case 6:
        return {QString::fromUtf8(QByteArray::fromStdString(in.ConsumeRandomLengthString(40)))};
    case 7:
        return {QByteArray::fromStdString(in.ConsumeRandomLengthString(40))};
    default:
        return {QByteArray::fromStdString(in.ConsumeRandomLengthString(40)), true};
    }
}

QString placeFor(const Value& v) { return v.asText ? QStringLiteral("CAST(? AS TEXT)") : QStringLiteral("?"); }

// Applies one statement the input chooses; true when it changed the tables.
bool applyOne(QSqlDatabase& db, FuzzedDataProvider& in)
{
    QSqlQuery q(db);
    const QString nth = QStringLiteral("(SELECT rowid FROM exercise ORDER BY rowid LIMIT 1 OFFSET ?)");
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
    case 1: {
        // A row like the fixture's, some of its values replaced.
        const int source = in.ConsumeIntegralInRange<int>(0, 60);
        QStringList names;
        QStringList places;
        QList<Value> values;
        for (int c = 0; c < ColumnCount; ++c) {
            names << QString::fromLatin1(Columns[c]);
            if (in.ConsumeBool()) {
                values << fuzzedValue(in);
                places << placeFor(values.last());
            } else {
                places << QStringLiteral("(SELECT %1 FROM exercise ORDER BY rowid LIMIT 1 OFFSET %2)")
                              .arg(QLatin1String(Columns[c]))
                              .arg(source);
            }
        }
        q.prepare(QStringLiteral("INSERT INTO exercise (%1) VALUES (%2)").arg(names.join(','), places.join(',')));
        for (const Value& v : values)
            q.addBindValue(v.value);
        q.exec();
        return false;
    }
    case 2: {
        const char* column = in.PickValueInArray(Columns);
        const Value v = fuzzedValue(in);
        q.prepare(QStringLiteral("UPDATE exercise SET %1 = %2 WHERE rowid = %3")
                      .arg(QLatin1String(column), placeFor(v), nth));
        q.addBindValue(v.value);
        q.addBindValue(in.ConsumeIntegralInRange<int>(0, 60));
        q.exec();
        return false;
    }
    case 3: {
        // Every m-th row at once.
        const char* column = in.PickValueInArray(Columns);
        const Value v = fuzzedValue(in);
        q.prepare(QStringLiteral("UPDATE exercise SET %1 = %2 WHERE rowid % ? = 0")
                      .arg(QLatin1String(column), placeFor(v)));
        q.addBindValue(v.value);
        q.addBindValue(in.ConsumeIntegralInRange<int>(1, 50));
        q.exec();
        return false;
    }
    case 4:
        q.prepare(QStringLiteral("DELETE FROM exercise WHERE rowid = ") + nth);
        q.addBindValue(in.ConsumeIntegralInRange<int>(0, 60));
        q.exec();
        return false;
    default:
        for (const QString& statement : QString::fromLatin1(in.PickValueInArray(SchemaChanges)).split(';'))
            q.exec(statement.trimmed());
        return true;
    }
}

[[noreturn]] void fail(const char* what, const QByteArray& detail = {})
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.constData());
    std::abort();
}

// The export is a table: a byte-order mark, then records ending CR LF, each
// with the header's number of fields; quoted fields may hold separators and
// line breaks, nothing else does. No control character but the line ends.
void checkCsv(const QByteArray& csv, qsizetype exercises)
{
    const QByteArray bom("\xEF\xBB\xBF");
    if (!csv.startsWith(bom))
        fail("the export has no byte-order mark", csv.left(40));
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const char c = csv.at(i);
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\r' && c != '\n' && c != '\t') || u == 0x7f) {
            const qsizetype from = csv.lastIndexOf("\r\n", i) + 2;
            fail("the export holds a control character in this row (percent-encoded)",
                 csv.mid(from, csv.indexOf("\r\n", i) - from).toPercentEncoding(" ;\"'=+-@:,.()"));
        }
    }
    const QString text = QString::fromUtf8(csv.mid(bom.size()));
    QList<int> fields;
    int inRecord = 1;
    bool quoted = false;
    bool fieldStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                    ++i;
                else
                    quoted = false;
            }
            continue;
        }
        if (c == QLatin1Char('"') && fieldStart) {
            quoted = true;
            fieldStart = false;
        } else if (c == QLatin1Char(';')) {
            ++inRecord;
            fieldStart = true;
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            fields << inRecord;
            inRecord = 1;
            fieldStart = true;
            ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            fail("a quote or a line break outside a quoted field", csv.toPercentEncoding(" ;\"'=+-@:,.()"));
        } else {
            fieldStart = false;
        }
    }
    if (quoted || !fieldStart || inRecord != 1)
        fail("the export does not end with a whole record", csv.right(200));
    if (fields.size() != exercises + 1)
        fail("the export does not hold one row per exercise", QByteArray::number(fields.size()));
    for (const int n : fields) {
        if (n != fields.first())
            fail("a row with another number of fields than the header", csv.toPercentEncoding(" ;\"'=+-@:,.()"));
    }
}

// The fixture's history file, made once; a fresh copy of it for each input.
struct Place {
    // Memory-backed when there is such a folder: SQLite syncs its files.
    QTemporaryDir dir{(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
                      QStringLiteral("/kwolte-fuzz-history-XXXXXX")};
    QString file = dir.filePath(QStringLiteral("kwolte.sqlite"));
    QByteArray fixture;
};

Place* place = nullptr;

void writeBytes(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != ssize_t(bytes.size()) || ::close(fd) != 0)
        fail("cannot write the history file");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // A zone with summer time, fixed, so that the export's offsets vary and an
    // input does the same on every machine.
    qputenv("TZ", "Europe/Brussels");
    static QCoreApplication app(*argc, *argv);
    // The history's faults are expected here by the thousand; one line each would drown the log.
    QLoggingCategory::setFilterRules(QStringLiteral("kwolte.history.warning=false\nqt.sql.*=false"));
    place = new Place;
    // Few rows keep each input quick: the reader's work grows with them, the
    // ways to go wrong come from the statements.
    QList<ExerciseRecord> slice;
    for (const ExerciseRecord& e : HistoryFixture::threeChildren()) {
        if (e.series.endsWith(QLatin1String("-01")) || e.series == QLatin1String("anna-08") ||
            e.series == QLatin1String("bram-04") || e.series == QLatin1String("chloe-12"))
            slice << e;
    }
    if (slice.size() != 55 || !HistoryFixture::write(place->file, slice))
        fail("cannot write the fixture history");
    // Closed: the journal is merged into the file, which now holds it all.
    QFile file(place->file);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read the fixture history");
    place->fixture = file.readAll();
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz-statements"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // The fixture again, and nothing else in the folder.
    for (const QString& name : QDir(place->dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(place->dir.filePath(name));
    writeBytes(place->file, place->fixture);

    bool ownTables = true;
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("fuzz-statements"), false);
        db.setDatabaseName(place->file);
        if (!db.open())
            fail("cannot open the fixture history");
        for (int n = 0; n < 24 && in.remaining_bytes() > 0; ++n)
            ownTables = !applyOne(db, in) && ownTables;
        db.close();
    }

    // As the parents' window reads it.
    HistoryDatabase history(place->file, 100, HistoryDatabase::CheckAtOpen::No);
    HistoryReader reader(history);
    const QList<HistoryReader::Child> children = reader.children();
    const QList<ExerciseRecord> everyone = reader.exercises();
    const QByteArray csv = HistoryCsv::format(everyone);
    if (ownTables) {
        checkCsv(csv, everyone.size());
        if (children.isEmpty() != everyone.isEmpty())
            fail("children and exercises disagree on an empty history");
    }
    for (qsizetype i = 0; i < children.size() && i < 12; ++i) {
        const ChildSummary summary = reader.summary(children.at(i).name);
        const QList<ExerciseRecord> own = reader.exercises(children.at(i).name);
        // An empty name asks for everyone's exercises.
        if (!ownTables || children.at(i).name.isEmpty())
            continue;
        int inSeries = 0;
        int asked = 0;
        for (const SeriesPoints& series : summary.series)
            inSeries += series.exercises;
        for (const auto& kind : summary.rates) {
            for (const RightRate& rate : kind)
                asked += rate.asked;
        }
        if (summary.exercises != own.size() || inSeries != own.size() || asked != own.size())
            fail("a child's summary and exercises count differently",
                 QStringLiteral("%1: summary %2, in its series %3, in its rates %4, exercises %5")
                     .arg(children.at(i).name)
                     .arg(summary.exercises)
                     .arg(inSeries)
                     .arg(asked)
                     .arg(own.size())
                     .toUtf8()
                     .toPercentEncoding(" :,"));
    }
    return 0;
}

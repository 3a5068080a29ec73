/*
 * Checks what can be read back from a stored history: the list of children, the figures for one
 * child, the CSV text of the export and the reports of reads that fail. The tests on the fixture
 * share one database, written once before they run and only read afterwards, so they do not depend
 * on each other's order. Tests that need odd values, damage or removals make a file of their own
 * in a temporary folder. The tests of single CSV fields and of the trend hand their values
 * straight to the functions, without a database.
 */
#include "BrokenHistory.h"
#include "ChildSummary.h"
#include "HistoryCsv.h"
#include "HistoryDatabase.h"
#include "HistoryFixture.h"
#include "HistoryReader.h"

#include <QTest>

using namespace kwolte;

// What the parents' window reads of the fixture history (three children over
// four weeks, see HistoryFixture); the figures were counted from the file
// with the sqlite3 program. Runs with TZ=Europe/Brussels.
class HistoryStatsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls the private slots itself. It pairs a slot with its _data slot by name alone
    // and runs it once for each row added there, so the two have to be renamed together.
    void initTestCase();
    void children();
    void seriesPoints_data();
    void seriesPoints();
    void rightRates_data();
    void rightRates();
    void medianTime_data();
    void medianTime();
    void lastSeries();
    void groups_data();
    void groups();
    void csvFields_data();
    void csvFields();
    void csvTimeIsLocalWithItsOffset_data();
    void csvTimeIsLocalWithItsOffset();
    void csvOfOneChild();
    void csvOddValues_data();
    void csvOddValues();
    void csvRowsAsTheDatabaseHoldsThem();
    void readerSaysWhatFailed_data();
    void readerSaysWhatFailed();
    void damagedCopiesBeside();
    void spacesAroundANameAreOneChild();
    void betterOrNot_data();
    void betterOrNot();

private:
    // Declared before m_db on purpose: members are destroyed in reverse order, so the database
    // object goes before the folder that holds its file is removed.
    QTemporaryDir m_tmp;
    std::unique_ptr<HistoryDatabase> m_db;
};

// Qt Test calls this once, before the first test. If a check in it fails the tests are not run, so
// they can use m_db without testing it for null.
void HistoryStatsTest::initTestCase()
{
    const QString file = m_tmp.filePath("kwolte.sqlite");
    QVERIFY(HistoryFixture::write(file, HistoryFixture::threeChildren()));
    m_db = std::make_unique<HistoryDatabase>(file);
}

// The checks go by position, so they also fix the order of the list: by name, not by who played
// last, since Bram stands before Chloë though she played two days later.
void HistoryStatsTest::children()
{
    const QList<HistoryReader::Child> found = HistoryReader(*m_db).children();
    QCOMPARE(found.size(), 3);
    QCOMPARE(found.at(0).name, QStringLiteral("Anna"));
    QCOMPARE(found.at(2).name, QStringLiteral("Chlo\u00eb"));
    QCOMPARE(found.at(1).lastPlayed, QDateTime(QDate(2026, 1, 28), QTime(15, 6), Qt::UTC));
    QCOMPARE(found.at(2).lastPlayed, QDateTime(QDate(2026, 1, 30), QTime(15, 12, 20), Qt::UTC));
}

// Each points list has one entry per series, oldest first. Chloë's kinds alternate, so a reader
// that grouped her series by kind would fail on the digits column as well as on the points.
void HistoryStatsTest::seriesPoints_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<QList<int>>("points");
    QTest::addColumn<QList<int>>("digits");  // which series were digits (1) or letters (0)
    QTest::newRow("Anna gets better") << "Anna" << QList<int>{6, 8, 10, 12, 12, 14, 16, 16}
                                      << QList<int>{1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("Bram stays") << "Bram" << QList<int>{12, 12, 12, 12} << QList<int>{0, 0, 0, 0};
    QTest::newRow("Chlo\u00eb in turn, the last series halfway")
        << "Chlo\u00eb" << QList<int>{2, 4, 3, 6, 4, 8, 5, 10, 6, 12, 6, 6} << QList<int>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
}

void HistoryStatsTest::seriesPoints()
{
    QFETCH(QString, child);
    QFETCH(QList<int>, points);
    QFETCH(QList<int>, digits);
    const ChildSummary s = HistoryReader(*m_db).summary(child);
    // Ten exercises to a series gives 8 x 10 = 80 for Anna and 4 x 10 = 40 for Bram. Chloë has 11
    // full series and one of five: 115.
    QCOMPARE(s.exercises, child == "Anna" ? 80 : child == "Bram" ? 40 : 115);
    QList<int> got, kinds;
    for (const SeriesPoints& p : s.series) {
        got << p.points;
        kinds << (p.symbols == Symbols::Digits ? 1 : 0);
    }
    // Comparing whole lists checks the number and the order of the series along with their values.
    QCOMPARE(got, points);
    QCOMPARE(kinds, digits);
    // Anna and Chloë began on 5 January, Bram two days later, on the 7th.
    QCOMPARE(s.series.first().startedAt, QDateTime(QDate(2026, 1, 5 + (child == "Bram" ? 2 : 0)), QTime(15, 0), Qt::UTC));
}

void HistoryStatsTest::rightRates_data()
{
    QTest::addColumn<QString>("child");
    // Four pairs in one flat list: entry 2g is how many were right in group g, entry 2g + 1 how
    // many were asked. For Anna the asked entries add up to 24 + 24 + 16 + 16 = 80, all her
    // exercises, so one that ran out of time still counts as asked.
    QTest::addColumn<QList<int>>("digits");   // right, asked for 1-3, 4-6, 7-9, 10+
    QTest::addColumn<QList<int>>("letters");
    QTest::newRow("Anna") << "Anna" << QList<int>{24, 24, 18, 24, 5, 16, 0, 16} << QList<int>{0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("Bram") << "Bram" << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << QList<int>{12, 12, 12, 12, 0, 8, 0, 8};
    QTest::newRow("Chlo\u00eb") << "Chlo\u00eb" << QList<int>{17, 18, 9, 18, 0, 12, 0, 12}
                                << QList<int>{16, 17, 7, 16, 0, 11, 0, 11};
}

void HistoryStatsTest::rightRates()
{
    QFETCH(QString, child);
    QFETCH(QList<int>, digits);
    QFETCH(QList<int>, letters);
    const ChildSummary s = HistoryReader(*m_db).summary(child);
    // Both kinds are checked for each child, so a kind never played has to give 0 of 0 in every
    // group. That is Anna's letters and Bram's digits.
    for (int g = 0; g < ChildSummary::Groups; ++g) {
        QCOMPARE(s.rate(Symbols::Digits, g).right, digits.at(2 * g));
        QCOMPARE(s.rate(Symbols::Digits, g).asked, digits.at(2 * g + 1));
        QCOMPARE(s.rate(Symbols::Letters, g).right, letters.at(2 * g));
        QCOMPARE(s.rate(Symbols::Letters, g).asked, letters.at(2 * g + 1));
    }
}

// The rows cover both ways to a median. With an even number of times it is the mean of the middle
// two, for Bram (3.5 + 3.9) / 2 = 3.7; with Chloë's 95 it is the 48th in order.
void HistoryStatsTest::medianTime_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<double>("seconds");
    QTest::newRow("Anna: 58 answered, the middle two alike") << "Anna" << 3.1;
    QTest::newRow("Bram: 40 answered, between 3.5 and 3.9") << "Bram" << 3.7;
    QTest::newRow("Chlo\u00eb: 95 answered") << "Chlo\u00eb" << 3.5;
}

void HistoryStatsTest::medianTime()
{
    QFETCH(QString, child);
    QFETCH(double, seconds);
    const ChildSummary s = HistoryReader(*m_db).summary(child);
    QVERIFY(s.medianSeconds.has_value());
    QCOMPARE(*s.medianSeconds, seconds);
    // A child without exercises has no median at all, rather than one of 0 seconds that could be
    // shown as a real figure.
    QVERIFY(!HistoryReader(*m_db).summary("Niemand").medianSeconds.has_value());
}

void HistoryStatsTest::lastSeries()
{
    const ChildSummary anna = HistoryReader(*m_db).summary("Anna");
    // Checked before the loop below, which reads ten entries by position.
    QCOMPARE(anna.lastSeries.size(), 10);
    QCOMPARE(anna.lastSeries.first().series, QStringLiteral("anna-08"));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(anna.lastSeries.at(i).number, i + 1);
    QVERIFY(!anna.lastSeries.at(3).answer.has_value());  // 11 in the grid, the time ran out
    QVERIFY(!anna.lastSeries.at(3).right);
    QCOMPARE(anna.lastSeries.at(2).answer, std::optional<QString>("8"));
    const ChildSummary chloe = HistoryReader(*m_db).summary("Chlo\u00eb");
    // The series that was broken off is still the last one: its five exercises are given, not the
    // ten of the full series before it.
    QCOMPARE(chloe.lastSeries.size(), 5);
    QCOMPARE(chloe.exercises, 115);
}

// Both sides of each border are here: 3 and 4, 6 and 7, 9 and 10. The group numbers are the ones
// rightRates passes to rate(), so moving a border shifts the figures there too.
void HistoryStatsTest::groups_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("group");
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("3") << 3 << 0;
    QTest::newRow("4") << 4 << 1;
    QTest::newRow("6") << 6 << 1;
    QTest::newRow("7") << 7 << 2;
    QTest::newRow("9") << 9 << 2;
    QTest::newRow("10") << 10 << 3;
    QTest::newRow("50") << 50 << 3;
}

void HistoryStatsTest::groups()
{
    QFETCH(int, count);
    QFETCH(int, group);
    QCOMPARE(ChildSummary::groupOf(count), group);
}

// Three rules meet in these rows. A control character anywhere empties the field; a formula sign
// at the start, also behind spaces, gets an apostrophe in front; a semicolon or quote puts the
// field in quotes, with inner quotes doubled.
void HistoryStatsTest::csvFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "Anna" << "Anna";
    QTest::newRow("accents stay") << "Chlo\u00eb" << "Chlo\u00eb";
    QTest::newRow("a semicolon") << "Jan;Piet" << "\"Jan;Piet\"";
    QTest::newRow("a quote") << "Jan \"de Kleine\"" << "\"Jan \"\"de Kleine\"\"\"";
    QTest::newRow("a line break: a control character") << "Jan\nPiet" << "";
    // The length is given because the text would otherwise end at the NUL: 3 + 1 + 4 = 8 bytes.
    QTest::newRow("a NUL") << QString::fromUtf8("Jan\0Piet", 8) << "";
    QTest::newRow("a tab inside") << "Jan\tPiet" << "";
    QTest::newRow("a C1 control") << "Jan\u0085" << "";
    QTest::newRow("a formula after a space") << " =1+1" << "' =1+1";
    // The apostrophe goes before the spaces and the spaces stay, so the text itself is not
    // altered. The no-break space counts as a space here too.
    QTest::newRow("a formula after spaces and a no-break space") << "  \u00a0+1" << "'  \u00a0+1";
    // The control character decides first: the field is emptied, not given an apostrophe.
    QTest::newRow("a formula after a tab: a control character") << "\t=1+1" << "";
    // The order of the steps shows here. The apostrophe is added first and the quotes go round the
    // result, so the apostrophe ends up inside them.
    QTest::newRow("an at after a space, with a semicolon") << " @a;b" << "\"' @a;b\"";
    QTest::newRow("a space, then text") << " Anna" << " Anna";
    QTest::newRow("a formula") << "=HYPERLINK(\"x\")" << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("a plus") << "+31" << "'+31";
    QTest::newRow("a minus typed as an answer") << "-" << "'-";
    QTest::newRow("an at") << "@a" << "'@a";
    QTest::newRow("empty") << "" << "";
}

void HistoryStatsTest::csvFields()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(HistoryCsv::textField(text), field);
}

// The expected texts hold only in a zone with Brussels' rules. There the clock goes from 02:00 to
// 03:00 on 29 March 2026, at 01:00 UTC.
void HistoryStatsTest::csvTimeIsLocalWithItsOffset_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("offset");
    QTest::newRow("winter") << QDateTime(QDate(2026, 1, 5), QTime(15, 0), Qt::UTC) << "2026-01-05 16:00:00"
                            << "UTC+01:00";
    // Two hours on from 23:30:05 UTC is 01:30:05 on 2 July, so the date has to move along with the
    // time.
    QTest::newRow("summer, the next day") << QDateTime(QDate(2026, 7, 1), QTime(23, 30, 5), Qt::UTC)
                                          << "2026-07-02 01:30:05" << "UTC+02:00";
    QTest::newRow("just before summer time") << QDateTime(QDate(2026, 3, 29), QTime(0, 59, 59), Qt::UTC)
                                             << "2026-03-29 01:59:59" << "UTC+01:00";
    // One second after the row above in UTC, yet an hour and a second later on the clock: 01:59:59
    // is followed by 03:00:00.
    QTest::newRow("summer time") << QDateTime(QDate(2026, 3, 29), QTime(1, 0, 0), Qt::UTC) << "2026-03-29 03:00:00"
                                 << "UTC+02:00";
    // The same time as two rows up, now asked after a summer one. An offset remembered from the
    // previous call would show here.
    QTest::newRow("before it again") << QDateTime(QDate(2026, 3, 29), QTime(0, 59, 59), Qt::UTC)
                                     << "2026-03-29 01:59:59" << "UTC+01:00";
    QTest::newRow("no time") << QDateTime() << "" << "";
}

// The form spreadsheets read as a date and time, the offset beside it.
void HistoryStatsTest::csvTimeIsLocalWithItsOffset()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, local);
    QFETCH(QString, offset);
    QCOMPARE(HistoryCsv::timeField(time), local);
    QCOMPARE(HistoryCsv::offsetField(time), offset);
}

void HistoryStatsTest::csvOfOneChild()
{
    const QByteArray csv = HistoryCsv::format(HistoryReader(*m_db).exercises("Anna"));
    // The first three bytes are the UTF-8 byte order mark. It comes once, before the header, and
    // mid(3) below skips it.
    QVERIFY(csv.startsWith("\xEF\xBB\xBFnaam;tijdstip;utc;reeks;oefening;soort;vakjes;tijdslimiet_s;teken;aantal;"
                           "antwoord;juist;punten;bedenktijd_ms\r\n"));
    // Splitting at the line feed alone leaves the carriage return on each line, which is why the
    // expected rows end in \r.
    const QList<QByteArray> lines = csv.mid(3).split('\n');
    QCOMPARE(lines.size(), 1 + 80 + 1);  // header, exercises, nothing after the last line end
    QCOMPARE(lines.at(1), QByteArray("Anna;2026-01-05 16:00:00;UTC+01:00;1;1;cijfers;25;7;1;2;2;ja;2;2300\r"));
    // An exercise that ran out of time keeps its place: the answer cell is empty, while the count,
    // "nee" and the time taken are filled in.
    QCOMPARE(lines.at(4), QByteArray("Anna;2026-01-05 16:01:00;UTC+01:00;1;4;cijfers;25;7;4;11;;nee;0;5900\r"));
    QCOMPARE(lines.at(11), QByteArray("Anna;2026-01-08 16:01:00;UTC+01:00;2;1;cijfers;25;7;2;2;2;ja;2;2300\r"));
    QCOMPARE(lines.at(80), QByteArray("Anna;2026-01-29 16:10:00;UTC+01:00;8;10;cijfers;25;7;8;4;4;ja;2;3100\r"));
    QCOMPARE(lines.at(81), QByteArray());
}

// Each column of a row gets a value of its own, so a value in the wrong
// column shows; each row puts one odd value among them.
void HistoryStatsTest::csvOddValues_data()
{
    // The position in the values as they come from the database, 0 to 12. The CSV row has one cell
    // more, see csvOddValues.
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("cell");
    // Takes the size apart from the bytes, so that a NUL among them does not cut the value short.
    const auto blob = [](const char* bytes, int size) { return QVariant(QByteArray(bytes, size)); };
    QTest::newRow("a garbage time") << 1 << QVariant("gisteren") << "";
    QTest::newRow("a time as a number") << 1 << QVariant(20260105) << "";
    QTest::newRow("a time past year 9999") << 1 << QVariant("99999-01-01T00:00:00Z") << "";
    QTest::newRow("1e300 points") << 11 << QVariant(1e300) << "1e+300";
    // 2 to the power 40, past the range of a 32-bit int: it has to come out whole, not wrapped
    // round.
    QTest::newRow("points past an int") << 11 << QVariant(qlonglong(1) << 40) << "1099511627776";
    QTest::newRow("points as text that is a number") << 11 << QVariant("12") << "12";
    QTest::newRow("points as text") << 11 << QVariant("veel") << "";
    QTest::newRow("points not a number") << 11 << QVariant(std::nan("")) << "";
    QTest::newRow("points infinite") << 11 << QVariant(HUGE_VAL) << "";
    QTest::newRow("points as a blob") << 11 << blob("\x01\x02", 2) << "";
    QTest::newRow("a blob answer, not UTF-8, with a NUL") << 9 << blob("\xff\x00\x37", 3) << "";
    QTest::newRow("a blob answer that is UTF-8") << 9 << blob("z\xc3\xab", 3) << "z\u00eb";
    // A NUL is valid UTF-8, so decoding succeeds; the field is emptied by the rule for control
    // characters.
    QTest::newRow("a blob answer that is UTF-8 with a NUL") << 9 << blob("7\x00", 2) << "";
    QTest::newRow("an answer with a leading space and a formula") << 9 << QVariant(" =1+1") << "' =1+1";
    QTest::newRow("an answer as a number") << 9 << QVariant(7) << "7";
    QTest::newRow("no answer") << 9 << QVariant() << "";
    QTest::newRow("a kind not known") << 4 << QVariant("emoji") << "";
    // Only 0 and 1 have a word, "nee" and "ja". Another value gives an empty cell instead of being
    // taken for true.
    QTest::newRow("right as 2") << 10 << QVariant(2) << "";
    QTest::newRow("right as text") << 10 << QVariant("ja") << "";
    QTest::newRow("a name with a control character") << 0 << QVariant("Lot\x1b[31m") << "";
    QTest::newRow("a name as a blob") << 0 << blob("Lot", 3) << "Lot";
    QTest::newRow("a series with a tab") << 2 << QVariant("r\t1") << "";
    QTest::newRow("a symbol that is a formula") << 7 << QVariant("-") << "'-";
    QTest::newRow("cells as a real") << 5 << QVariant(50.0) << "50";
    QTest::newRow("cells as a fraction") << 5 << QVariant(2.5) << "2.5";
    QTest::newRow("a negative time limit") << 6 << QVariant(-7) << "-7";
    QTest::newRow("the count missing") << 8 << QVariant() << "";
    QTest::newRow("the number of the exercise as text") << 3 << QVariant(" 4 ") << "4";
    QTest::newRow("the time taken as a huge real") << 12 << QVariant(-1.5e30) << "-1.5e+30";
}

void HistoryStatsTest::csvOddValues()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, cell);
    // naam, tijdstip, reeks, oefening, soort, vakjes, tijdslimiet_s, teken, aantal, antwoord, juist, punten,
    // bedenktijd_ms: as the database holds a plain row.
    QVariantList fields = {"Lot", "2026-01-05T15:00:00.000Z", "r1", 3, "letters", 50, 15, "q", 9, "8", 0, 4, 6100};
    QStringList cells = {"Lot", "2026-01-05 16:00:00", "UTC+01:00", "r1", "3", "letters", "50", "15", "q", "9", "8",
                         "nee", "4", "6100"};
    // The plain row is checked first, so a difference further down can only come from the one
    // value that is replaced.
    QCOMPARE(HistoryCsv::row(fields), cells.join(';'));
    fields[column] = value;
    // The offset is a cell of its own at position 2, made from the time. Columns 0 and 1 keep
    // their place and the rest move up by one: points, value 11, is cell 12.
    cells[column <= 1 ? column : column + 1] = cell;
    if (column == 1)
        cells[2] = cell;  // no time, no offset
    const QString row = HistoryCsv::row(fields);
    QCOMPARE(row, cells.join(';'));
    // The replacement character is what a lossy decoding leaves in place of bytes that are not
    // UTF-8. Such a value must give an empty cell, not a half readable one.
    for (const QChar c : row)
        QVERIFY2(c.category() != QChar::Other_Control && c != QChar::ReplacementCharacter, qPrintable(row));
    const QByteArray line = HistoryCsv::line(fields);
    QVERIFY(line.endsWith("\r\n"));
    // One line feed, the one that ends the line: no value may break a row in two.
    QCOMPARE(line.count('\n'), 1);
}

// The export reads the rows as they are: odd values stored by another program
// come out as what they are, or as empty cells.
void HistoryStatsTest::csvRowsAsTheDatabaseHoldsThem()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    // Written without exercises, only to have the tables. The row goes in by plain SQL, since an
    // ExerciseRecord holds its time as a QDateTime and could not carry "nooit".
    QVERIFY(HistoryFixture::write(file, {}));
    QVERIFY(BrokenHistory::withConnection(file, [](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.prepare("INSERT INTO exercise (series_id, exercise_no, child, played_at, kind, cells, time_limit, symbol,"
                  " true_count, answer, is_right, points, took_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The order follows the column list of the INSERT, which starts with the series and not
        // with the child as the CSV does.
        for (const QVariant& v : QVariantList{"r9", 2, "Zo\u00eb", "nooit", "digits", 25, 7, "5", 6,
                                              QByteArray("\xff\x00", 2), 1, 1e300, 2100})
            q.addBindValue(v);
        return q.exec();
    }));
    HistoryDatabase db(file);
    QList<QString> rows;
    // The empty first argument asks for the rows of all children.
    const HistoryProblem problem = HistoryReader(db).eachRow({}, [&](const QVariantList& fields, qint64 done,
                                                                     qint64 total) {
        rows << QString::number(done) + "/" + QString::number(total) + " " + HistoryCsv::row(fields);
        return true;
    });
    QVERIFY(problem.isNone());
    // "0/1" shows that done counts the rows handed over before this one. The unreadable time
    // empties two cells, its own and the offset; the series stays r9, as row() does not number
    // series.
    QCOMPARE(rows, QStringList({"0/1 Zo\u00eb;;;r9;2;cijfers;25;7;5;6;;ja;1e+300;2100"}));
}

void HistoryStatsTest::readerSaysWhatFailed_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("kind");
    QTest::newRow("a damaged page") << "page" << int(HistoryProblem::Kind::Damaged);
    QTest::newRow("a column missing") << "column" << int(HistoryProblem::Kind::Unexpected);
    QTest::newRow("the child column missing") << "child" << int(HistoryProblem::Kind::Unexpected);
}

// No failure reads as an empty history: every read says what went wrong.
void HistoryStatsTest::readerSaysWhatFailed()
{
    QFETCH(QString, fault);
    QFETCH(int, kind);
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    if (fault == "page")
        QVERIFY(BrokenHistory::damagePage(file));
    else
        QVERIFY(BrokenHistory::dropColumn(file, fault == "child" ? "child" : "points"));
    // Without the check at opening, the damage is left for a query to meet, which is the case this
    // test is about.
    HistoryDatabase db(file, HistoryDatabase::BusyTimeoutMs, HistoryDatabase::CheckAtOpen::No);
    if (fault == "page")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("was beschadigd; opzij gezet"));

    // The parents' window reads the list, then a child: the first read that
    // meets the fault says so.
    HistoryProblem met = HistoryReader(db).children().problem;
    if (met.isNone())
        met = HistoryReader(db).summary("Anna").problem;
    QCOMPARE(int(met.kind), kind);
    if (fault == "page") {
        const QString aside = file + ".damaged-" + QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(met.movedTo, aside);
        QVERIFY(QFileInfo(aside).isFile());
        // By now the damaged file lies aside under another name, so the reads below would no
        // longer meet this fault.
        return;
    }
    QVERIFY2(met.detail.contains(fault == "child" ? "child" : "points"), qPrintable(met.detail));
    const HistoryReader::Read<QList<ExerciseRecord>> all = HistoryReader(db).exercises();
    QCOMPARE(int(all.problem.kind), kind);
    // The list is empty on failure, just as for a history without exercises; only problem tells
    // the two apart.
    QVERIFY(all.isEmpty());
    QCOMPARE(int(HistoryReader(db).summary("Bram").problem.kind), kind);
    int rows = 0;
    // The callback counts its calls and returns true. The count has to stay 0: the fault is
    // reported before a row is handed over, so an export does not begin with part of the data.
    QCOMPARE(int(HistoryReader(db).eachRow({}, [&](const QVariantList&, qint64, qint64) { return ++rows, true; }).kind),
             kind);
    QCOMPARE(rows, 0);
    QVERIFY(QFileInfo::exists(file));  // left as it is
}

void HistoryStatsTest::damagedCopiesBeside()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    // Two of the six should be found. The -wal and -shm files belong to the first copy and are not
    // copies themselves; the other two are a different database's copy and the journal of the file
    // in use.
    for (const char* name : {"kwolte.sqlite.damaged-2026-03-04", "kwolte.sqlite.damaged-2026-03-04-wal",
                             "kwolte.sqlite.damaged-2026-03-04-shm", "kwolte.sqlite.damaged-2026-03-05-2",
                             "other.sqlite.damaged-2026-03-04", "kwolte.sqlite-wal"})
        QVERIFY(QFile(tmp.filePath(name)).open(QIODevice::WriteOnly));
    QStringList names;
    for (const HistoryReader::DamagedCopy& copy : HistoryReader::damagedBeside(file)) {
        names << QFileInfo(copy.file).fileName();
        // The files were made just now though their names say March 2026, so movedAt cannot have
        // been read from the name.
        QVERIFY(qAbs(copy.movedAt.secsTo(QDateTime::currentDateTime())) < 600);
    }
    // Sorted here because the test does not rely on the order in which the copies are listed.
    names.sort();
    QCOMPARE(names, QStringList({"kwolte.sqlite.damaged-2026-03-04", "kwolte.sqlite.damaged-2026-03-05-2"}));
}

// Older histories hold "Anna " beside "Anna" (the name as typed): one child,
// read, exported and removed as one.
void HistoryStatsTest::spacesAroundANameAreOneChild()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    // The full fixture, to which the loop adds Anna's last ten exercises twice: as a ninth series
    // of "Anna " three days later, and as a fifth of "  Bram" twenty days earlier.
    QList<ExerciseRecord> all = HistoryFixture::threeChildren();
    for (const ExerciseRecord& e : HistoryFixture::threeChildren()) {
        if (e.series != QStringLiteral("anna-08"))
            continue;
        ExerciseRecord later = e;
        later.child = QStringLiteral("Anna ");
        later.series = QStringLiteral("anna-09");
        later.playedAt = e.playedAt.addDays(3);  // Sunday 1 February, after Chloe
        all.append(later);
        ExerciseRecord spaced = e;
        spaced.child = QStringLiteral("  Bram");
        spaced.series = QStringLiteral("bram-05");
        spaced.playedAt = e.playedAt.addDays(-20);
        all.append(spaced);
    }
    QVERIFY(HistoryFixture::write(file, all));
    HistoryDatabase db(file);

    const QList<HistoryReader::Child> found = HistoryReader(db).children();
    QStringList names;
    for (const HistoryReader::Child& c : found)
        names << c.name;
    QCOMPARE(names, QStringList({"Anna", "Bram", "Chlo\u00eb"}));
    QCOMPARE(found.at(0).lastPlayed, QDateTime(QDate(2026, 2, 1), QTime(15, 10), Qt::UTC));
    // The added Bram series dates from 9 January, so his last day stays the 28th: the latest over
    // both spellings counts.
    QCOMPARE(found.at(1).lastPlayed, QDateTime(QDate(2026, 1, 28), QTime(15, 6), Qt::UTC));

    const ChildSummary anna = HistoryReader(db).summary("Anna");
    QCOMPARE(anna.series.size(), 9);
    // 80 under "Anna" and 10 under "Anna ".
    QCOMPARE(anna.exercises, 90);
    QCOMPARE(anna.lastSeries.size(), 10);
    QCOMPARE(anna.lastSeries.first().series, QStringLiteral("anna-09"));
    QCOMPARE(HistoryReader(db).summary("Bram").series.size(), 5);
    QCOMPARE(HistoryReader(db).exercises("Anna").size(), 90);

    QStringList exported;
    QVERIFY(HistoryReader(db).eachRow("Anna", [&](const QVariantList& fields, qint64, qint64) {
        exported << HistoryCsv::row(fields).section(';', 0, 0);
        return true;
    }).isNone());
    QCOMPARE(exported.size(), 90);
    // The name comes out in one spelling, so a spreadsheet that groups by name sees one child.
    QCOMPARE(exported.count("Anna"), 90);

    QVERIFY(db.removeChild("Anna"));
    QVERIFY(db.removeChild("Bram"));
    // One removal has to take both spellings along; a spelling left behind would still be listed.
    // Chloë's 115 exercises remain.
    QCOMPARE(HistoryReader(db).children().size(), 1);
    QCOMPARE(HistoryReader(db).exercises().size(), 115);
}

void HistoryStatsTest::betterOrNot_data()
{
    QTest::addColumn<QList<int>>("rights");  // right of 3 per series, one series a day
    QTest::addColumn<int>("trend");
    QTest::newRow("one series: nothing to compare") << QList<int>{1} << int(ChildSummary::Trend::TooLittle);
    QTest::newRow("from 1 of 3 to 3 of 3") << QList<int>{1, 1, 3, 3} << int(ChildSummary::Trend::Better);
    QTest::newRow("from 3 of 3 to 1 of 3") << QList<int>{3, 3, 1, 1} << int(ChildSummary::Trend::Worse);
    QTest::newRow("less than 10 points apart") << QList<int>{2, 2, 2, 2} << int(ChildSummary::Trend::Same);
    QTest::newRow("better in the last series only")
        << QList<int>{0, 0, 0, 3} << int(ChildSummary::Trend::Better);
}

// The first half of the series' time against the second, for one group.
void HistoryStatsTest::betterOrNot()
{
    // In the second row the first two days give 2 of 6 right and the last two 6 of 6, hence
    // Better. With a single series one of the halves is empty, hence TooLittle.
    QFETCH(QList<int>, rights);
    QFETCH(int, trend);
    ChildSummary s;
    const QDateTime first(QDate(2026, 1, 5), QTime(15, 0), Qt::UTC);
    for (qsizetype i = 0; i < rights.size(); ++i) {
        SeriesPoints p;
        p.startedAt = first.addDays(i);
        // Index 0 is digits and 1 the group of 4 to 6; the pair is asked first, then right.
        p.rates[0][1] = {3, rights.at(i)};
        s.series << p;
    }
    QCOMPARE(int(s.halves(Symbols::Digits, 1).trend), trend);
    // No letters were asked, which is too little to compare and not the same as no change.
    QCOMPARE(int(s.halves(Symbols::Letters, 1).trend), int(ChildSummary::Trend::TooLittle));
    // Of the last two days only.
    const ChildSummary late = s.since(first.addDays(rights.size() - 2));
    // A series that starts exactly at the given time is included: of four, those of days 2 and 3
    // remain. With one series the limit falls a day before it and that one stays.
    QCOMPARE(late.series.size(), std::min<qsizetype>(2, rights.size()));
}

// Runs the tests without a graphical application, so no display is needed. The .moc include below
// is there because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(HistoryStatsTest)
#include "tst_historystats.moc"

#include "ChildSummary.h"
#include "HistoryCsv.h"
#include "HistoryDatabase.h"
#include "HistoryFixture.h"
#include "HistoryReader.h"

#include <QtTest>

using namespace kwolte;

// What the parents' window reads of the fixture history (three children over
// four weeks, see HistoryFixture); the figures were counted from the file
// with the sqlite3 program. Runs with TZ=Europe/Brussels.
class HistoryStatsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
    void csvTimeIsLocalWithItsOffset();
    void csvOfOneChild();

private:
    QTemporaryDir m_tmp;
    std::unique_ptr<HistoryDatabase> m_db;
};

void HistoryStatsTest::initTestCase()
{
    const QString file = m_tmp.filePath("kwolte.sqlite");
    QVERIFY(HistoryFixture::write(file, HistoryFixture::threeChildren()));
    m_db = std::make_unique<HistoryDatabase>(file);
}

void HistoryStatsTest::children()
{
    const QList<HistoryReader::Child> found = HistoryReader(*m_db).children();
    QCOMPARE(found.size(), 3);
    QCOMPARE(found.at(0).name, QStringLiteral("Anna"));
    QCOMPARE(found.at(2).name, QStringLiteral("Chlo\u00eb"));
    QCOMPARE(found.at(1).lastPlayed, QDateTime(QDate(2026, 1, 28), QTime(15, 6), Qt::UTC));
    QCOMPARE(found.at(2).lastPlayed, QDateTime(QDate(2026, 1, 30), QTime(15, 12, 20), Qt::UTC));
}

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
    QCOMPARE(s.exercises, child == "Anna" ? 80 : child == "Bram" ? 40 : 115);
    QList<int> got, kinds;
    for (const SeriesPoints& p : s.series) {
        got << p.points;
        kinds << (p.symbols == Symbols::Digits ? 1 : 0);
    }
    QCOMPARE(got, points);
    QCOMPARE(kinds, digits);
    QCOMPARE(s.series.first().startedAt, QDateTime(QDate(2026, 1, 5 + (child == "Bram" ? 2 : 0)), QTime(15, 0), Qt::UTC));
}

void HistoryStatsTest::rightRates_data()
{
    QTest::addColumn<QString>("child");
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
    for (int g = 0; g < ChildSummary::Groups; ++g) {
        QCOMPARE(s.rate(Symbols::Digits, g).right, digits.at(2 * g));
        QCOMPARE(s.rate(Symbols::Digits, g).asked, digits.at(2 * g + 1));
        QCOMPARE(s.rate(Symbols::Letters, g).right, letters.at(2 * g));
        QCOMPARE(s.rate(Symbols::Letters, g).asked, letters.at(2 * g + 1));
    }
}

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
    QVERIFY(!HistoryReader(*m_db).summary("Niemand").medianSeconds.has_value());
}

void HistoryStatsTest::lastSeries()
{
    const ChildSummary anna = HistoryReader(*m_db).summary("Anna");
    QCOMPARE(anna.lastSeries.size(), 10);
    QCOMPARE(anna.lastSeries.first().series, QStringLiteral("anna-08"));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(anna.lastSeries.at(i).number, i + 1);
    QVERIFY(!anna.lastSeries.at(3).answer.has_value());  // 11 in the grid, the time ran out
    QVERIFY(!anna.lastSeries.at(3).right);
    QCOMPARE(anna.lastSeries.at(2).answer, std::optional<QString>("8"));
    const ChildSummary chloe = HistoryReader(*m_db).summary("Chlo\u00eb");
    QCOMPARE(chloe.lastSeries.size(), 5);
    QCOMPARE(chloe.exercises, 115);
}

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

void HistoryStatsTest::csvFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "Anna" << "Anna";
    QTest::newRow("accents stay") << "Chlo\u00eb" << "Chlo\u00eb";
    QTest::newRow("a semicolon") << "Jan;Piet" << "\"Jan;Piet\"";
    QTest::newRow("a quote") << "Jan \"de Kleine\"" << "\"Jan \"\"de Kleine\"\"\"";
    QTest::newRow("a line break") << "Jan\nPiet" << "\"Jan\nPiet\"";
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

void HistoryStatsTest::csvTimeIsLocalWithItsOffset()
{
    QCOMPARE(HistoryCsv::timeField(QDateTime(QDate(2026, 1, 5), QTime(15, 0), Qt::UTC)),
             QStringLiteral("2026-01-05T16:00:00+01:00"));
    QCOMPARE(HistoryCsv::timeField(QDateTime(QDate(2026, 7, 1), QTime(23, 30, 5), Qt::UTC)),
             QStringLiteral("2026-07-02T01:30:05+02:00"));
}

void HistoryStatsTest::csvOfOneChild()
{
    const QByteArray csv = HistoryCsv::format(HistoryReader(*m_db).exercises("Anna"));
    QVERIFY(csv.startsWith("\xEF\xBB\xBFnaam;tijdstip;reeks;oefening;soort;vakjes;tijdslimiet_s;teken;aantal;antwoord;"
                           "juist;punten;bedenktijd_ms\r\n"));
    const QList<QByteArray> lines = csv.mid(3).split('\n');
    QCOMPARE(lines.size(), 1 + 80 + 1);  // header, exercises, nothing after the last line end
    QCOMPARE(lines.at(1), QByteArray("Anna;2026-01-05T16:00:00+01:00;anna-01;1;cijfers;25;7;1;2;2;ja;2;2300\r"));
    QCOMPARE(lines.at(4), QByteArray("Anna;2026-01-05T16:01:00+01:00;anna-01;4;cijfers;25;7;4;11;;nee;0;5900\r"));
    QCOMPARE(lines.at(80), QByteArray("Anna;2026-01-29T16:10:00+01:00;anna-08;10;cijfers;25;7;8;4;4;ja;2;3100\r"));
    QCOMPARE(lines.at(81), QByteArray());
}

QTEST_GUILESS_MAIN(HistoryStatsTest)
#include "tst_historystats.moc"

/*
 * Tests the parts of the game that need no window: drawing a grid, the points, the Dutch verdict
 * texts, the countdown bar and the scrolling caption. A test with a _data twin runs once for each
 * row the twin adds and fetches its columns by name. Grids are tested in two ways: with a
 * clock-seeded source for properties that must hold whatever is drawn, and with a fixed list of
 * draws for one exact result. The tests share no state, so they can run alone or in another order.
 */
#include "AnswerTexts.h"
#include "Countdown.h"
#include "FixedRandom.h"
#include "GridBuilder.h"
#include "Marquee.h"
#include "RandomSource.h"
#include "Scoring.h"

#include <QTest>

using namespace kwolte;

class TestExercise : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gridProperties_data();
    void gridProperties();
    void gridRestartsUntilCellZeroMatches();
    void reseedsInOneTickStillVary();
    void points_data();
    void points();
    void answerTexts();
    void countdown_data();
    void countdown();
    void countdownStartsEmpty();
    void marquee_data();
    void marquee();
    void sneeuwWraps();
};

void TestExercise::gridProperties_data()
{
    // The enum travels as an int, a type QTest knows already, and is cast back to Symbols in the
    // test.
    QTest::addColumn<int>("symbols");
    QTest::addColumn<int>("cells");
    QTest::newRow("digits, 25") << int(Symbols::Digits) << 25;
    QTest::newRow("digits, 50") << int(Symbols::Digits) << 50;
    QTest::newRow("letters, 25") << int(Symbols::Letters) << 25;
    QTest::newRow("letters, 50") << int(Symbols::Letters) << 50;
}

void TestExercise::gridProperties()
{
    QFETCH(int, symbols);
    QFETCH(int, cells);
    ClockRandom random;
    const QString forbidden = QStringLiteral("cjqxy");
    // Each run draws a new grid, so one run proves little; a property that fails only now and then
    // needs many of them to show.
    for (int run = 0; run < 500; ++run) {
        const Grid g = GridBuilder::build(random, Symbols(symbols), cells);
        QCOMPARE(g.cells.size(), cells);
        // Cell zero holds the target, which is why the count below can never be 0.
        QCOMPARE(g.cells.first(), g.symbol);
        QVERIFY(g.count.toInt() >= 1);
        // The count is kept as text, in the form a typed answer has, and must cover the whole grid
        // including cell zero.
        QCOMPARE(g.count, QString::number(g.cells.count(g.symbol)));
        for (const QString& c : g.cells) {
            QCOMPARE(c.size(), 1);
            QVERIFY2(!forbidden.contains(c), qPrintable(c));
            // These are text comparisons and work as a digit range only because the size is known
            // to be 1: "10" would also sort between "1" and "9".
            if (Symbols(symbols) == Symbols::Digits)
                QVERIFY(c >= QLatin1String("1") && c <= QLatin1String("9"));
        }
        if (Symbols(symbols) == Symbols::Letters) {
            QCOMPARE(GridBuilder::letter(g.target), g.symbol);
        } else {
            QCOMPARE(QString::number(g.target), g.symbol);
        }
    }
}

void TestExercise::gridRestartsUntilCellZeroMatches()
{
    // draw(9): 0.0 gives 1, 0.5 gives 5, 0.99 gives 9.
    FixedRandom random({0.0, 0.5, /* restart */ 0.5, 0.5, 0.99, 0.5, 0.0});
    // The first try takes target 1 and cell zero 5, which differ, so all is drawn anew: target 5,
    // then cells 5, 9, 5, 1. The list has seven values for eight draws; the last cell's 1 fits
    // 0.0, which stands at both ends of it.
    const Grid g = GridBuilder::build(random, Symbols::Digits, 5);
    QCOMPARE(g.symbol, QStringLiteral("5"));
    QCOMPARE(g.cells, QStringList({"5", "9", "5", "1", "1"}));
    QCOMPARE(g.count, QStringLiteral("2"));
    // Begun twice, with a reseed before every draw: two targets and 1 + 5 cells.
    QCOMPARE(random.reseeds, 8);
}

void TestExercise::reseedsInOneTickStillVary()
{
    // Thousands of reseeds inside one clock tick must still give a fair die.
    ClockRandom random;
    constexpr int Draws = 90000;
    // Ten slots let a value from 1 to 9 be its own index; slot 0 stays unused.
    int counts[10] = {};
    int repeats = 0;
    int previous = 0;
    for (int i = 0; i < Draws; ++i) {
        random.reseed();
        const int v = random.draw(9);
        // A failing QVERIFY leaves the function, so a value out of range never reaches the index
        // below.
        QVERIFY(v >= 1 && v <= 9);
        ++counts[v];
        // The comparison adds 1 or 0. No draw gives the starting value 0, so the first round
        // cannot count as a repeat.
        repeats += v == previous;
        previous = v;
    }
    // Each value is expected 90000 / 9 = 10000 times and may be off by less than 1000. Chance
    // alone strays by about 94 (one standard deviation), so a fair die does not fail here in
    // practice.
    for (int v = 1; v <= 9; ++v)
        QVERIFY2(qAbs(counts[v] - Draws / 9) < Draws / 9 / 10, qPrintable(QString::number(counts[v])));
    // Repeating the previous value happens one time in nine, not always.
    QVERIFY(qAbs(repeats - Draws / 9) < Draws / 9 / 10);
}

void TestExercise::points_data()
{
    QTest::addColumn<int>("niveau");
    QTest::addColumn<bool>("timed");
    QTest::addColumn<int>("points");
    QTest::newRow("25 cells, no time limit") << 1 << false << 1;
    QTest::newRow("25 cells, timed") << 1 << true << 2;
    QTest::newRow("50 cells, no time limit") << 2 << false << 2;
    QTest::newRow("50 cells, timed") << 2 << true << 3;
}

void TestExercise::points()
{
    QFETCH(int, niveau);
    QFETCH(bool, timed);
    QFETCH(int, points);
    // The rows amount to the level plus one for a time limit: level 2 with the limit gives 2 + 1 =
    // 3.
    QCOMPARE(pointsForRightAnswer(niveau, timed), points);
}

void TestExercise::answerTexts()
{
    QCOMPARE(AnswerTexts::right(),
             QStringLiteral("Je hebt het KWOLTE JUIST ingetikt.\n\nProbeer het volgende KWOLTE eens te vinden."));
    // The double spaces around the symbol belong to the text and are compared like any other
    // character.
    QCOMPARE(AnswerTexts::wrong(false, QStringLiteral("k"), QStringLiteral("12")),
             QStringLiteral("Je hebt het KWOLTE NIET JUIST ingetikt.\n\nHet juiste KWOLTE van  k  was 12.\n\n"
                            "Probeer het volgende KWOLTE eens te vinden."));
    QCOMPARE(AnswerTexts::wrong(true, QStringLiteral("3"), QStringLiteral("4")),
             QStringLiteral("Je tijd is om !\n\nJe hebt het KWOLTE NIET JUIST ingetikt.\n\n"
                            "Het juiste KWOLTE van  3  was 4.\n\nProbeer het volgende KWOLTE eens te vinden."));
    QCOMPARE(AnswerTexts::end(QStringLiteral("10")),
             QStringLiteral("Je hebt 10 oefeningen gemaakt.\n\nKlik op 'Nog eens' of sluit af."));
}

void TestExercise::countdown_data()
{
    QTest::addColumn<bool>("cells25");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("width");
    QTest::newRow("25 cells") << true << 7 << 2055;
    QTest::newRow("50 cells") << false << 15 << 3495;
}

void TestExercise::countdown()
{
    QFETCH(bool, cells25);
    QFETCH(int, seconds);
    QFETCH(int, width);
    const Countdown::Bar bar = Countdown::barFor(cells25);
    QCOMPARE(bar.max, seconds);
    QCOMPARE(bar.widthTwips, width);

    Countdown c;
    // The second round uses the same object, so setUp() must also work after a countdown that ran
    // out.
    for (int round = 0; round < 2; ++round) {
        c.setUp(bar.max, true);
        QCOMPARE(c.value(), 0);
        // With 7 seconds, ticks 1 to 6 count and the seventh is the one that calls time.
        for (int k = 1; k < seconds; ++k) {
            QCOMPARE(c.tick(), Countdown::Tick::Counting);
            QCOMPARE(c.value(), k);
        }
        // The tick that fills the bar empties it again and calls time.
        QCOMPARE(c.tick(), Countdown::Tick::TimeUp);
        QCOMPARE(c.value(), 0);
    }
    // Left running, it counts again from the first second.
    QCOMPARE(c.tick(), Countdown::Tick::Counting);
    QCOMPARE(c.value(), 1);
}

void TestExercise::countdownStartsEmpty()
{
    Countdown c;
    c.setUp(7, false);  // without the time limit only the maximum changes
    QCOMPARE(c.max(), 7);
    QCOMPARE(c.tick(), Countdown::Tick::Counting);
    QCOMPARE(c.value(), 1);
}

void TestExercise::marquee_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("caption");
    // The caption is a ring of 36 characters, 30 blanks and the word, and each tick moves the
    // first to the end. So 30 ticks bring the word to the front, 31 send its K to the back and 36
    // restore the start.
    QTest::newRow("1 tick") << 1 << QString(29, ' ') + "KWOLTE ";
    QTest::newRow("30 ticks") << 30 << "KWOLTE" + QString(30, ' ');
    QTest::newRow("31 ticks") << 31 << "WOLTE" + QString(30, ' ') + "K";
    QTest::newRow("36 ticks: round again") << 36 << QString(30, ' ') + "KWOLTE";
}

void TestExercise::marquee()
{
    QFETCH(int, ticks);
    QFETCH(QString, caption);
    Marquee m;
    m.reset(QStringLiteral("KWOLTE"));
    for (int i = 0; i < ticks; ++i)
        m.tick();
    QCOMPARE(m.text(), caption);
}

void TestExercise::sneeuwWraps()
{
    QCOMPARE(nextSneeuw(1), 2);
    QCOMPARE(nextSneeuw(8), 9);
    // The values run from 1 to 9, so 9 is followed by 1 and not by 0.
    QCOMPARE(nextSneeuw(9), 1);
}

QTEST_APPLESS_MAIN(TestExercise)
#include "tst_exercise.moc"

/*
 * Takes a Series through the calls a window makes: reset(), then nextExercise() and check() for
 * each exercise, and finish() once the verdict is seen. The tests call countdownTick() themselves,
 * so a countdown of seconds passes at once; only the test of the time taken really sleeps. Several
 * tests change their Settings object after handing it to the Series and expect the change to be
 * noticed, each setting at its own moment. Signal spies stand in for the window and record what it
 * would be told.
 */
#include "FixedRandom.h"
#include "Series.h"

#include <QSignalSpy>
#include <QTest>

using namespace kwolte;

// The series without a window. With every draw at 0.0 each grid holds the
// target in every cell, so the count is the grid size.
class TestSeries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resetDrawsPicturesAndLevel();
    void wholeSeries_data();
    void wholeSeries();
    void wrongAnswersEarnNothing_data();
    void wrongAnswersEarnNothing();
    void levelHoldsUntilReset();
    void liveSettingsAtTheirMoment();
    void countdownRunsOutIntoTimeUp();
    void countdownPausesAndGoesOn();
    void countdownWaitsForTheQuestion_data();
    void countdownWaitsForTheQuestion();
    void pauseReasonsAddUp();
    void untimedHasNoCountdown();
    void timeTakenStartsWhenTheChildCanAnswer_data();
    void timeTakenStartsWhenTheChildCanAnswer();
};

void TestSeries::resetDrawsPicturesAndLevel()
{
    FixedRandom random({0.5, 0.0});
    Settings settings;
    settings.cells50 = true;
    Series series(random, settings);
    series.reset();
    QCOMPARE(series.winter(), 5);  // 0.5 * 8 + 1
    // The second value, 0.0, gives the lowest outcome. Because the two values differ, the checks
    // also fix the order of the draws: winter first, then sneeuw.
    QCOMPARE(series.sneeuw(), 1);
    QCOMPARE(series.level(), 2);
    QCOMPARE(series.cellCount(), 50);
    QCOMPARE(random.reseeds, 2);  // once before each draw
    QCOMPARE(series.score(), 0);
    QCOMPARE(series.judged(), 0);
    QVERIFY(!series.done());
}

void TestSeries::wholeSeries_data()
{
    QTest::addColumn<int>("symbols");
    QTest::addColumn<bool>("cells50");
    QTest::addColumn<bool>("timed");
    // The right answer is simply the grid size, since all cells hold the target here.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("points");
    QTest::newRow("digits, 25, untimed") << int(Symbols::Digits) << false << false << "25" << 1;
    QTest::newRow("digits, 25, timed") << int(Symbols::Digits) << false << true << "25" << 2;
    QTest::newRow("digits, 50, untimed") << int(Symbols::Digits) << true << false << "50" << 2;
    QTest::newRow("digits, 50, timed") << int(Symbols::Digits) << true << true << "50" << 3;
    QTest::newRow("letters, 25, untimed") << int(Symbols::Letters) << false << false << "25" << 1;
    QTest::newRow("letters, 25, timed") << int(Symbols::Letters) << false << true << "25" << 2;
    QTest::newRow("letters, 50, untimed") << int(Symbols::Letters) << true << false << "50" << 2;
    QTest::newRow("letters, 50, timed") << int(Symbols::Letters) << true << true << "50" << 3;
}

void TestSeries::wholeSeries()
{
    QFETCH(int, symbols);
    QFETCH(bool, cells50);
    QFETCH(bool, timed);
    QFETCH(QString, answer);
    QFETCH(int, points);
    FixedRandom random({0.0});
    // The values are filled in by position, so a member moved within Settings would shift their
    // meaning here.
    Settings settings{Symbols(symbols), cells50, timed, true};
    Series series(random, settings);
    // The window follows the phase and the score as they are signalled.
    QSignalSpy phases(&series, &Series::phaseChanged);
    QSignalSpy scores(&series, &Series::scoreChanged);
    // Takes the oldest signal not yet looked at, or -1 when there is none. Each signal is used up
    // once, so an unexpected extra one turns up at the next check as a wrong phase.
    const auto phaseSaid = [&] { return phases.isEmpty() ? -1 : phases.takeFirst().at(0).toInt(); };
    // Looks only at the latest score and leaves it in the spy, so repeated signals do no harm;
    // (-1, -1) means that none has come.
    const auto scoreSaid = [&] {
        return scores.isEmpty() ? QPoint(-1, -1) : QPoint(scores.last().at(0).toInt(), scores.last().at(1).toInt());
    };
    series.reset();
    // The first reset() of a new series must signal as well, or a window that follows the signals
    // would miss its opening state.
    QCOMPARE(phaseSaid(), int(Series::Phase::StartScreen));
    QCOMPARE(scoreSaid(), QPoint(0, 0));
    int sneeuw = series.sneeuw();
    for (int k = 1; k <= Series::Length; ++k) {
        const Grid& grid = series.nextExercise();
        QCOMPARE(phaseSaid(), int(Series::Phase::Exercise));
        QCOMPARE(series.phase(), Series::Phase::Exercise);
        // nextExercise() moves sneeuw on before the exercise is shown: reset() left it at 1, so
        // the first exercise has 2, and after 9 it starts again at 1.
        sneeuw = sneeuw % 9 + 1;
        QCOMPARE(series.sneeuw(), sneeuw);
        QCOMPARE(grid.cells.size(), cells50 ? 50 : 25);
        QCOMPARE(grid.symbol, symbols == int(Symbols::Digits) ? QStringLiteral("1") : QStringLiteral("a"));
        // Called without an argument, nextExercise() starts the countdown at once, provided there
        // is a time limit.
        QCOMPARE(series.countdownRunning(), timed);
        // Counts of ten and more are answered with two digits.
        const Verdict v = series.check(answer, CheckCause::Button);
        QVERIFY(v.right);
        QVERIFY(!v.timeUp);
        QCOMPARE(v.points, points);
        QCOMPARE(v.count, answer);
        QCOMPARE(series.score(), k * points);
        QCOMPARE(series.judged(), k);
        QCOMPARE(v.lastOfSeries, k == Series::Length);
        // check() ends the countdown itself, so no time can run out while the child reads the
        // verdict.
        QVERIFY(!series.countdownRunning());
        QCOMPARE(phaseSaid(), int(Series::Phase::Verdict));
        QCOMPARE(scoreSaid(), QPoint(k * points, k));
        // Only the last verdict, once seen, ends the series.
        series.finish();
        // finish() is called after each verdict on purpose: before the last one it must change
        // nothing, which shows as -1, no signal.
        QCOMPARE(phaseSaid(), k == Series::Length ? int(Series::Phase::Done) : -1);
    }
    QVERIFY(series.done());
    QCOMPARE(series.phase(), Series::Phase::Done);
    // A finished series can be used again: reset() leads from Done back to the start screen and
    // clears score and count.
    series.reset();
    QCOMPARE(phaseSaid(), int(Series::Phase::StartScreen));
    QCOMPARE(scoreSaid(), QPoint(0, 0));
    QCOMPARE(series.score(), 0);
    QCOMPARE(series.judged(), 0);
}

void TestSeries::wrongAnswersEarnNothing_data()
{
    // Answers are compared as text, not as numbers: "025" has the value 25 and is still wrong.
    QTest::addColumn<QString>("answer");
    QTest::newRow("empty") << "";
    QTest::newRow("a space") << " ";
    QTest::newRow("one too few") << "24";
    QTest::newRow("leading zero") << "025";
    QTest::newRow("a letter") << "a";
}

void TestSeries::wrongAnswersEarnNothing()
{
    QFETCH(QString, answer);
    FixedRandom random({0.0});
    Settings settings;
    Series series(random, settings);
    series.reset();
    series.nextExercise();
    const Verdict v = series.check(answer, CheckCause::Button);
    QVERIFY(!v.right);
    QCOMPARE(v.points, 0);
    // A wrong verdict carries the right count and the symbol, which the message to the child
    // needs.
    QCOMPARE(v.count, QStringLiteral("25"));
    QCOMPARE(v.symbol, QStringLiteral("1"));
    QCOMPARE(series.score(), 0);
    // A wrong answer counts as judged, so the series moves on although the score stays at 0.
    QCOMPARE(series.judged(), 1);
}

void TestSeries::levelHoldsUntilReset()
{
    FixedRandom random({0.0});
    Settings settings;
    settings.cells50 = true;
    Series series(random, settings);
    series.reset();
    series.nextExercise();
    // Switched in the open settings panel: the series goes on at 50 cells.
    settings.cells50 = false;
    // Level 2 and the time limit, on by default, give 2 + 1 = 3. Had the switch to 25 cells
    // counted already, it would be 2.
    QCOMPARE(series.check(QStringLiteral("50"), CheckCause::Button).points, 3);
    QCOMPARE(series.nextExercise().cells.size(), 50);
    // The bar keeps to the level of the series too: 15 seconds go with 50 cells, 7 with 25.
    QCOMPARE(series.bar().max, 15);
    // reset() is the moment at which cells50 is looked at again.
    series.reset();
    QCOMPARE(series.nextExercise().cells.size(), 25);
    QCOMPARE(series.bar().max, 7);
    QCOMPARE(series.level(), 1);
}

void TestSeries::liveSettingsAtTheirMoment()
{
    FixedRandom random({0.0});
    Settings settings;
    Series series(random, settings);
    series.reset();
    series.nextExercise();
    settings.timed = false;  // the timed bonus is read at the check
    // The exercise began with a countdown, yet what counts is the setting at this moment: level 1
    // without the bonus gives 1 point.
    QCOMPARE(series.check(QStringLiteral("25"), CheckCause::Button).points, 1);
    settings.symbols = Symbols::Letters;  // the symbols at the next grid
    QCOMPARE(series.nextExercise().symbol, QStringLiteral("a"));
    // The limit was switched off before this exercise, so no countdown was started for it.
    QVERIFY(!series.countdownRunning());
}

void TestSeries::countdownRunsOutIntoTimeUp()
{
    FixedRandom random({0.0});
    Settings settings;
    Series series(random, settings);
    QSignalSpy bar(&series, &Series::countdownChanged);
    QSignalSpy timeUp(&series, &Series::timeUp);
    series.reset();
    series.nextExercise();
    // Six of the seven seconds, one tick short of the end.
    for (int k = 1; k < 7; ++k)
        series.countdownTick();
    QCOMPARE(timeUp.size(), 0);
    QCOMPARE(bar.last().at(0).toInt(), 6);
    series.countdownTick();
    QCOMPARE(timeUp.size(), 1);
    QCOMPARE(bar.last().at(0).toInt(), 0);  // the bar is empty before the check
    QVERIFY(!series.countdownRunning());
    series.countdownTick();  // a late tick does nothing
    QCOMPARE(timeUp.size(), 1);
    // The series only signals that time is up; it is the receiver that has to call check(). The
    // cause passed here is what marks the verdict as timeUp.
    const Verdict v = series.check(QString(), CheckCause::TimeUp);
    QVERIFY(v.timeUp);
    QVERIFY(!v.right);
}

void TestSeries::countdownPausesAndGoesOn()
{
    FixedRandom random({0.0});
    Settings settings;
    Series series(random, settings);
    QSignalSpy bar(&series, &Series::countdownChanged);
    series.reset();
    series.nextExercise();
    series.countdownTick();
    series.countdownTick();
    series.pauseCountdown();
    QVERIFY(!series.countdownRunning());
    // A tick that arrives during a pause is dropped: the bar stays at 2, and after the pause it
    // goes on with 3 instead of starting over.
    series.countdownTick();
    QCOMPARE(bar.last().at(0).toInt(), 2);
    series.resumeCountdown();
    QVERIFY(series.countdownRunning());
    series.countdownTick();
    QCOMPARE(bar.last().at(0).toInt(), 3);
    // A countdown stopped on purpose does not come back with the window.
    series.stopCountdown();
    // stopCountdown() ends the countdown for good, where a pause only holds it, so there is
    // nothing left to resume.
    series.resumeCountdown();
    QVERIFY(!series.countdownRunning());
}

void TestSeries::countdownWaitsForTheQuestion_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("starts");
    QTest::newRow("the question is said: the clock starts") << "" << true;
    QTest::newRow("out of sight when it is said: the clock starts on return") << "hidden" << true;
    QTest::newRow("answered before it was said: the clock never starts") << "answered" << false;
    QTest::newRow("settings opened before it was said: the clock never starts") << "stopped" << false;
}

void TestSeries::countdownWaitsForTheQuestion()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, starts);
    FixedRandom random({0.0});
    Settings settings;
    Series series(random, settings);
    QSignalSpy bar(&series, &Series::countdownChanged);
    series.reset();
    series.nextExercise(CountdownStart::AfterQuestion);
    QVERIFY(series.countdownWaiting());
    QVERIFY(!series.countdownRunning());
    // Ten ticks are more than the seven this bar takes, so a countdown that did not wait would
    // have run out by now.
    for (int k = 0; k < 10; ++k)
        series.countdownTick();
    // The spy was there before reset(), so setting up the exercise may not signal the bar either.
    QVERIFY(bar.isEmpty());
    if (meanwhile == "hidden")
        series.pauseCountdown();
    else if (meanwhile == "answered")
        series.check(QString(), CheckCause::Button);
    else if (meanwhile == "stopped")
        series.stopCountdown();
    // The voice can finish after the exercise was answered or stopped; this late call must then
    // start nothing.
    series.questionSaid();
    QVERIFY(!series.countdownWaiting());
    // The end of the question and the pause are separate: the waiting is over, but the countdown
    // is held until the window is back.
    if (meanwhile == "hidden") {
        QVERIFY(!series.countdownRunning());
        series.resumeCountdown();
    }
    QCOMPARE(series.countdownRunning(), starts);
    if (!starts)
        return;
    series.countdownTick();
    series.countdownTick();
    // Said again while the clock runs: it neither stops nor starts over.
    series.questionSaid();
    QVERIFY(series.countdownRunning());
    series.countdownTick();
    // Two ticks before the repeated call and one after it make 3; a countdown that started over
    // would stand at 1.
    QCOMPARE(bar.last().at(0).toInt(), 3);
}

void TestSeries::pauseReasonsAddUp()
{
    FixedRandom random({0.0});
    Settings settings;
    Series series(random, settings);
    series.reset();
    series.nextExercise();
    // Each reason is held apart and has to be lifted by its own resumeCountdown(). With a plain
    // on/off flag, the window coming back would start the clock behind the open question.
    series.pauseCountdown(Series::ExitQuestion);
    series.pauseCountdown(Series::OutOfSight);
    series.resumeCountdown(Series::OutOfSight);
    QVERIFY(!series.countdownRunning());  // the question is still open
    series.resumeCountdown(Series::ExitQuestion);
    QVERIFY(series.countdownRunning());
    // A new exercise set up while held waits as well.
    series.pauseCountdown(Series::OutOfSight);
    series.check(QString(), CheckCause::Button);
    // The pause outlives check() and nextExercise(), so a countdown set up out of sight stays
    // still until its reason is lifted.
    series.nextExercise();
    QVERIFY(!series.countdownRunning());
    series.resumeCountdown(Series::OutOfSight);
    QVERIFY(series.countdownRunning());
}

void TestSeries::untimedHasNoCountdown()
{
    FixedRandom random({0.0});
    Settings settings;
    settings.timed = false;
    Series series(random, settings);
    series.reset();
    // Without a time limit there is nothing to wait for, even when asked to start after the
    // question, and none of the calls below may bring a countdown to life.
    series.nextExercise(CountdownStart::AfterQuestion);
    QVERIFY(!series.countdownRunning());
    QVERIFY(!series.countdownWaiting());
    series.questionSaid();
    series.pauseCountdown();
    series.resumeCountdown();
    QVERIFY(!series.countdownRunning());
}

// The time taken counts from the moment the child can answer: the grid shown,
// or the spoken question said to its end. The voice takes seconds, so a
// time that kept counting through it would read as a slow child.
void TestSeries::timeTakenStartsWhenTheChildCanAnswer_data()
{
    QTest::addColumn<bool>("timed");
    QTest::addColumn<bool>("afterQuestion");
    QTest::addColumn<QString>("steps");  // s: sleep 1 s, q: the question is said
    QTest::addColumn<bool>("counted");   // whether the second slept counts
    QTest::newRow("timed, said: from its end") << true << true << "sq" << false;
    // An untimed exercise has no waiting countdown, yet its time taken must still start at
    // questionSaid(); the two are therefore separate matters.
    QTest::newRow("untimed, said: from its end") << false << true << "sq" << false;
    QTest::newRow("timed, shown at once: from the grid") << true << false << "sq" << true;
    // The first q starts the clock, the second comes a second later. If it started the clock
    // again, the slept second would be lost.
    QTest::newRow("said twice: the second changes nothing") << true << true << "qsq" << true;
}

void TestSeries::timeTakenStartsWhenTheChildCanAnswer()
{
    QFETCH(bool, timed);
    QFETCH(bool, afterQuestion);
    QFETCH(QString, steps);
    QFETCH(bool, counted);
    FixedRandom random({0.0});
    Settings settings;
    settings.timed = timed;
    Series series(random, settings);
    series.reset();
    series.nextExercise(afterQuestion ? CountdownStart::AfterQuestion : CountdownStart::Now);
    for (const QChar step : steps) {
        if (step == u's')
            QTest::qSleep(1000);
        else
            series.questionSaid();
    }
    const int took = series.check(QStringLiteral("25"), CheckCause::Button).tookMs;
    // The lower bound leaves 10 ms for the coarseness of clocks. The upper ones are wide, so that
    // a busy machine does not fail the test, while 500 ms still tells a slept second from none.
    if (counted)
        QVERIFY2(took >= 990 && took < 10000, qPrintable(QString::number(took)));
    else
        QVERIFY2(took >= 0 && took < 500, qPrintable(QString::number(took)));
}

QTEST_GUILESS_MAIN(TestSeries)
#include "tst_series.moc"

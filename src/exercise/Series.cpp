/*
 * Runs a series of exercises: nextExercise() builds a grid and sets up the countdown, check()
 * judges the answer against that grid's count, and finish() closes the series once enough answers
 * are judged. The one-second timer runs only while m_counting is set and m_holds is 0;
 * runWhenFree() applies that rule when a count starts or a hold changes. State is stored before
 * the signal that reports it goes out.
 */
#include "Series.h"

#include "RandomSource.h"
#include "Scoring.h"
#include "TickGuard.h"

namespace kwolte {

Series::Series(RandomSource& random, const Settings& settings, QObject* parent)
    : QObject(parent), m_random(random), m_settings(settings)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Series::countdownTick);
}

void Series::reset()
{
    m_random.reseed();
    m_winter = m_random.draw(8);
    m_judged = 0;
    m_score = 0;
    m_level = m_settings.cells50 ? 2 : 1;
    m_random.reseed();
    m_sneeuw = m_random.draw(9);
    // Leaves m_holds as it is: a series reset while the window is out of sight still waits for
    // resumeCountdown().
    stopCountdown();
    enter(Phase::StartScreen);
    Q_EMIT scoreChanged(m_score, m_judged);
}

const Grid& Series::nextExercise(CountdownStart start)
{
    m_sneeuw = nextSneeuw(m_sneeuw);
    const bool timed = m_settings.timed;
    m_countdown.setUp(bar().max, timed);
    m_counting = timed && start == CountdownStart::Now;
    m_waiting = timed && start == CountdownStart::AfterQuestion;
    m_timer.stop();  // a new count starts a whole second
    runWhenFree();
    m_grid = GridBuilder::build(m_random, m_settings.symbols, cellCount());
    // Copied per exercise, since the settings may change before check() fills in the verdict.
    m_symbols = m_settings.symbols;
    m_timeLimit = timed ? bar().max : 0;
    m_shown.start();
    // Set without a time limit too, so that tookMs leaves out the spoken question in untimed
    // exercises as well.
    m_timingQuestion = start == CountdownStart::AfterQuestion;
    enter(Phase::Exercise);
    return m_grid;
}

Verdict Series::check(const QString& answer, CheckCause cause)
{
    stopCountdown();
    // Must come before done() is asked, so that the tenth check reports lastOfSeries.
    ++m_judged;
    Verdict v;
    // Compared as text: for a count of "7", an answer of "07" is wrong.
    v.right = !answer.isEmpty() && answer == m_grid.count;
    v.timeUp = cause == CheckCause::TimeUp;
    v.points = v.right ? pointsForRightAnswer(m_level, m_settings.timed) : 0;
    m_score += v.points;
    v.symbol = m_grid.symbol;
    v.count = m_grid.count;
    v.lastOfSeries = done();
    v.number = m_judged;
    v.answer = answer;
    v.symbols = m_symbols;
    v.cells = cellCount();
    v.timeLimit = m_timeLimit;
    v.tookMs = m_shown.isValid() ? int(m_shown.elapsed()) : 0;
    enter(Phase::Verdict);
    Q_EMIT scoreChanged(m_score, m_judged);
    return v;
}

void Series::finish()
{
    if (done())
        enter(Phase::Done);
}

void Series::enter(Phase phase)
{
    m_phase = phase;
    Q_EMIT phaseChanged(phase);
}

void Series::countdownTick()
{
    TickGuard guard(m_ticking);
    // Drops a tick that comes in after the countdown was stopped or held.
    if (!guard || !m_timer.isActive())
        return;
    const Countdown::Tick result = m_countdown.tick();
    // On the last second this sends 0, as tick() resets the value before it returns TimeUp.
    Q_EMIT countdownChanged(m_countdown.value());
    if (result == Countdown::Tick::TimeUp) {
        // Stopped before timeUp() goes out, so no second is counted while its receiver works.
        m_timer.stop();
        m_counting = false;
        Q_EMIT timeUp();
    }
}

void Series::questionSaid()
{
    // The time taken counts from there too, as the clock does.
    if (m_timingQuestion) {
        m_timingQuestion = false;
        m_shown.start();
    }
    // Also ends a second call for the same question, which would find nothing waiting.
    if (!m_waiting)
        return;
    m_waiting = false;
    m_counting = true;
    runWhenFree();
}

void Series::stopCountdown()
{
    m_timer.stop();
    m_counting = false;
    m_waiting = false;
}

void Series::pauseCountdown(Hold why)
{
    m_holds |= why;
    runWhenFree();
}

void Series::resumeCountdown(Hold why)
{
    // Clears one reason only: with both set (3), removing OutOfSight leaves 2 and the timer stays
    // stopped.
    m_holds &= ~unsigned(why);
    runWhenFree();
}

// A held countdown goes on where it stood, a whole second after it goes on.
void Series::runWhenFree()
{
    if (!m_counting || m_holds)
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

} // namespace kwolte
#include "moc_Series.cpp"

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
    stopCountdown();
}

const Grid& Series::nextExercise()
{
    m_sneeuw = nextSneeuw(m_sneeuw);
    const bool timed = m_settings.timed;
    m_countdown.setUp(bar().max, timed);
    m_paused = false;
    if (timed)
        m_timer.start();
    m_grid = GridBuilder::build(m_random, m_settings.symbols, cellCount());
    return m_grid;
}

Verdict Series::check(const QString& answer, CheckCause cause)
{
    stopCountdown();
    ++m_judged;
    Verdict v;
    v.right = !answer.isEmpty() && answer == m_grid.txtKwolte;
    v.timeUp = cause == CheckCause::TimeUp;
    v.points = v.right ? pointsForRightAnswer(m_level, m_settings.timed) : 0;
    m_score += v.points;
    v.symbol = m_grid.lblKwolte;
    v.count = m_grid.txtKwolte;
    v.lastOfSeries = done();
    return v;
}

void Series::countdownTick()
{
    TickGuard guard(m_ticking);
    if (!guard || !m_timer.isActive())
        return;
    const Countdown::Tick result = m_countdown.tick();
    Q_EMIT countdownChanged(m_countdown.value());
    if (result == Countdown::Tick::TimeUp) {
        m_timer.stop();
        Q_EMIT timeUp();
    }
}

void Series::stopCountdown()
{
    m_timer.stop();
    m_paused = false;
}

void Series::pauseCountdown()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    m_paused = true;
}

void Series::resumeCountdown()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_timer.start();
}

} // namespace kwolte

#pragma once

#include "Countdown.h"
#include "GridBuilder.h"
#include "Settings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace kwolte {

class RandomSource;

// What started an answer check.
enum class CheckCause { Button, TimeUp };

// When a timed exercise's countdown starts: with the exercise, or once its
// spoken question has been said (questionSaid()).
enum class CountdownStart { Now, AfterQuestion };

// The outcome of one answer check.
struct Verdict {
    bool right = false;
    bool timeUp = false;   // the check was started by the time running out
    int points = 0;        // earned by this answer
    QString symbol;        // the target as the question shows it
    QString count;         // the true count as decimal text
    bool lastOfSeries = false;
    // What the play history keeps of the exercise judged.
    int number = 0;        // 1..10 within the series
    QString answer;        // as typed; empty when nothing was
    Symbols symbols = Symbols::Digits;
    int cells = 25;
    int timeLimit = 0;     // the seconds it was given; 0: no time limit
    int tookMs = 0;        // from the question asked (on screen, or said to its end) to the check
};

// One series of exercises, without widgets: its phase, the level, score and
// count of judged exercises, the grid on screen, the pictures' numbers and the
// countdown of the timed mode. The window follows its phase and score, and
// asks it to move on.
//
// The level (and with it the grid size) is copied from the settings by reset()
// and kept until the next reset, so the cells shown and the cells counted always
// agree. The symbols, the time limit and the sounds are read at the moment they
// are needed.
class Series : public QObject {
    Q_OBJECT
public:
    static constexpr int Length = 10;  // exercises per series

    // Where the series stands. StartScreen: reset, waiting for "Starten".
    // Exercise: a grid waits for its answer. Verdict: the answer has been
    // judged and its verdict is shown. Done: the last verdict has been seen.
    enum class Phase { StartScreen, Exercise, Verdict, Done };
    Q_ENUM(Phase)

    Series(RandomSource& random, const Settings& settings, QObject* parent = nullptr);

    // A new series on the start screen: draws the start picture and the first
    // exercise picture, takes the level, clears score and count, stops the
    // countdown. Enters StartScreen, also from StartScreen.
    void reset();
    // Builds the next exercise and, in timed mode, sets up its countdown and
    // starts it as asked. Enters Exercise.
    const Grid& nextExercise(CountdownStart start = CountdownStart::Now);
    // The question of the exercise on screen has been said: a countdown that
    // waited for it starts. Nothing else changes anything.
    void questionSaid();
    // Judges the answer to the exercise on screen; the countdown stops first.
    // Enters Verdict.
    Verdict check(const QString& answer, CheckCause cause);
    // The verdict of the last exercise has been seen: enters Done. Before the
    // last exercise nothing changes.
    void finish();

    // The countdown's timer handler (tmrTijd2): one second passed.
    void countdownTick();
    void stopCountdown();
    // Reasons for the countdown to wait where it stands; it goes on when none
    // is left. Nobody can answer while the window is out of sight, nor while
    // the exit question is open.
    enum Hold : unsigned { OutOfSight = 1u << 0, ExitQuestion = 1u << 1 };
    void pauseCountdown(Hold why = OutOfSight);
    void resumeCountdown(Hold why = OutOfSight);

    Phase phase() const { return m_phase; }
    int score() const { return m_score; }
    int level() const { return m_level; }
    int judged() const { return m_judged; }
    bool done() const { return m_judged >= Length; }
    int cellCount() const { return m_level == 2 ? 50 : 25; }
    int winter() const { return m_winter; }
    int sneeuw() const { return m_sneeuw; }
    const Grid& grid() const { return m_grid; }
    const Countdown& countdown() const { return m_countdown; }
    Countdown::Bar bar() const { return Countdown::barFor(m_level != 2); }
    bool countdownRunning() const { return m_timer.isActive(); }
    // Set up and waiting for the question to be said.
    bool countdownWaiting() const { return m_waiting; }

Q_SIGNALS:
    // A phase was entered (a reset enters StartScreen even from StartScreen).
    void phaseChanged(kwolte::Series::Phase phase);
    // The score or the count of judged exercises changed, or a reset cleared them.
    void scoreChanged(int score, int judged);
    // The bar's new value after a tick.
    void countdownChanged(int value);
    // The time ran out: the owner runs the answer check with CheckCause::TimeUp.
    void timeUp();

private:
    RandomSource& m_random;
    const Settings& m_settings;
    Grid m_grid;
    Countdown m_countdown;
    QTimer m_timer;
    int m_level = 1;
    int m_judged = 0;
    int m_score = 0;
    int m_winter = 1;
    int m_sneeuw = 1;
    bool m_ticking = false;
    bool m_counting = false;  // started and not stopped: runs unless held
    bool m_waiting = false;   // set up, waiting for the question
    unsigned m_holds = 0;
    Symbols m_symbols = Symbols::Digits;  // of the grid on screen
    int m_timeLimit = 0;                  // of the exercise on screen
    QElapsedTimer m_shown;                // since the question was asked
    bool m_timingQuestion = false;        // the question is still being said

    Phase m_phase = Phase::StartScreen;

    void runWhenFree();
    void enter(Phase phase);
};

} // namespace kwolte

#pragma once

namespace kwolte {

// Points for a right answer: one, one more at level 2 (50 cells), one more
// against the clock. A wrong answer earns nothing.
constexpr int pointsForRightAnswer(int niveau, bool timed)
{
    return 1 + (niveau == 2 ? 1 : 0) + (timed ? 1 : 0);
}

// The exercise picture after `sneeuw`: 1..9 in turn, 9 wraps to 1.
constexpr int nextSneeuw(int sneeuw) { return sneeuw + 1 > 9 ? 1 : sneeuw + 1; }

} // namespace kwolte

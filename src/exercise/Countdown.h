#pragma once

#include <optional>

namespace kwolte {

// The seconds counter of the timed mode and the bar's range. The owner shows
// `value()` on its bar and runs the answer check when tick() says time is up.
class Countdown {
public:
    // Bar limits for the grid size; also set without the time limit.
    struct Bar {
        int max;
        int widthTwips;
    };
    static Bar barFor(bool cells25) { return cells25 ? Bar{7, 2055} : Bar{15, 3495}; }

    // A new exercise: the bar's maximum, and in timed mode the count restarts.
    void setUp(int max, bool timed);

    enum class Tick { Counting, TimeUp };
    // One second passed. On time-up the counter and the bar are reset first.
    Tick tick();

    int value() const { return m_value; }
    int max() const { return m_max; }

private:
    int m_max = 7;
    int m_value = 0;
    std::optional<int> m_next;  // the second the next tick shows; empty until the first timed exercise
};

} // namespace kwolte

#pragma once

#include <cstdint>

namespace kwolte {

// The one source of chance. next() is uniform in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
    // Stirs the clock into the running state; the sequence is never restarted.
    virtual void reseed() = 0;

    // A draw from 1 to n: the whole part of r * n + 1.
    int draw(int n) { return static_cast<int>(next() * n + 1.0); }
};

// The real source: a 64-bit mixing generator whose reseed folds the clock's
// nanoseconds into the state instead of replacing it, so a thousand reseeds in
// one clock tick still give a thousand different values.
class ClockRandom final : public RandomSource {
public:
    ClockRandom();
    double next() override;
    void reseed() override;

private:
    std::uint64_t m_state;
};

} // namespace kwolte

/*
 * Draws numbers from a 64-bit state that starts at the clock's reading and moves on with each
 * draw.
 */
#include "RandomSource.h"

#include <chrono>

namespace kwolte {

namespace {

std::uint64_t splitmix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t clockReading()
{
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

} // namespace

ClockRandom::ClockRandom() : m_state(clockReading()) {}

double ClockRandom::next()
{
    // 53 random bits give every double in [0, 1) on a 2^-53 grid.
    return static_cast<double>(splitmix(m_state) >> 11) * 0x1.0p-53;
}

void ClockRandom::reseed()
{
    std::uint64_t mix = clockReading();
    // The reading is mixed before it is folded in, so that two nearly equal clock values still
    // change the state very differently.
    m_state ^= splitmix(mix);
}

} // namespace kwolte

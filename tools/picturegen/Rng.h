#pragma once

#include <cstdint>

namespace kwolte::picturegen {

// A small generator of our own, so that every run draws the very same pictures
// whatever the standard library's distributions do.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}

    std::uint32_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    double uniform() { return (next() >> 8) / double(1u << 24); }
    double range(double low, double high) { return low + (high - low) * uniform(); }
    int below(int n) { return int(uniform() * n); }

private:
    std::uint32_t m_state;
};

} // namespace kwolte::picturegen

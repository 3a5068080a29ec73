#pragma once

#include "RandomSource.h"

#include <QList>

// Hands out the given values in turn (then repeats the last); counts reseeds.
class FixedRandom final : public kwolte::RandomSource {
public:
    explicit FixedRandom(QList<double> values = {0.0}) : m_values(std::move(values)) {}
    double next() override
    {
        const double v = m_values.at(qMin(m_next, m_values.size() - 1));
        ++m_next;
        return v;
    }
    void reseed() override { ++reseeds; }
    void setValues(QList<double> values) { m_values = std::move(values); m_next = 0; }

    int reseeds = 0;

private:
    QList<double> m_values;
    int m_next = 0;
};

/*
 * Synthesises two short sounds as sums of sines, sample by sample, and hands each to
 * WavFile::fromSignal(). goedChime() lets four rising bell tones overlap, while foutOops() plays
 * two hums with a short gap between them. Both shape loudness with rise(), fed the time since the
 * onset for an attack and the time left for an ending.
 */
#include "Effects.h"

#include <cmath>

namespace soundgen {

namespace {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

// Smooth rise from 0 to 1 over width seconds (no click).
double rise(double t, double width)
{
    if (t <= 0)
        return 0;
    if (t >= width)
        return 1;
    return 0.5 - 0.5 * std::cos(Pi * t / width);
}

} // namespace

WavFile goedChime()
{
    const double length = 0.75;
    std::vector<double> signal(size_t(length * Rate), 0.0);
    struct Bell {
        double onset, frequency, amplitude, decay;
    };
    const Bell bells[] = {
        {0.000, 1046.50, 0.50, 0.16},  // C6
        {0.075, 1318.51, 0.48, 0.16},  // E6
        {0.150, 1567.98, 0.48, 0.18},  // G6
        {0.225, 2093.00, 0.55, 0.26},  // C7, rings longest
    };
    for (const Bell& b : bells) {
        for (size_t i = size_t(b.onset * Rate); i < signal.size(); ++i) {
            // Cutting the onset to a whole sample can put t just below 0 (0.075 s falls at sample
            // 3307.5); rise() gives 0 there.
            const double t = double(i) / Rate - b.onset;
            const double w = 2 * Pi * b.frequency * t;
            // A bell's upper partials die away faster than its tone.
            const double tone = std::sin(w) + 0.25 * std::sin(2 * w) * std::exp(-t / (b.decay * 0.4)) +
                                0.06 * std::sin(3.01 * w) * std::exp(-t / (b.decay * 0.25));
            signal[i] += b.amplitude * rise(t, 0.004) * std::exp(-t / b.decay) * tone;
        }
    }
    // The C7 still has about 13% of its strength when the signal ends, 0.525 s after its onset, so
    // without this fade the cut would click.
    const double fade = 0.03;
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] *= rise(length - double(i) / Rate, fade);
    return WavFile::fromSignal(signal, Rate, 0.6);
}

WavFile foutOops()
{
    const double length = 0.72;
    std::vector<double> signal(size_t(length * Rate), 0.0);
    struct Hum {
        double onset, duration, frequency, droop, release;
    };
    const Hum hums[] = {
        {0.00, 0.24, 392.00, 0.0, 0.06},   // G4: "oh"
        {0.26, 0.46, 329.63, 0.04, 0.18},  // E4: "oh", sinking softly
    };
    for (const Hum& h : hums) {
        double phase = 0;
        const size_t first = size_t(h.onset * Rate);
        const size_t count = size_t(h.duration * Rate);
        for (size_t k = 0; k < count && first + k < signal.size(); ++k) {
            const double t = double(k) / Rate;
            const double vibrato = 1 + 0.004 * std::sin(2 * Pi * 5.5 * t) * rise(t, 0.15);
            // A droop of 0.04 lowers the E4 evenly from 329.63 to about 316.4 Hz, apart from the
            // vibrato.
            const double frequency = h.frequency * (1 - h.droop * t / h.duration) * vibrato;
            // The phase is summed sample by sample because the frequency keeps moving; taking the
            // sine of frequency times t would bend the pitch further than the droop says.
            phase += 2 * Pi * frequency / Rate;
            const double tone = std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.05 * std::sin(3 * phase);
            const double envelope = rise(t, 0.03) * rise(h.duration - t, h.release) * std::exp(-t / 0.8);
            signal[first + k] += envelope * tone;
        }
    }
    return WavFile::fromSignal(signal, Rate, 0.32);
}

} // namespace soundgen

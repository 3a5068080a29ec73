#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// A mono 16-bit PCM WAV file.
struct WavFile {
    int rate = 44100;
    std::vector<int16_t> samples;

    // Scales the signal (-1..1) so its loudest sample reaches peak.
    static WavFile fromSignal(const std::vector<double>& signal, int rate, double peak);
    double seconds() const { return double(samples.size()) / rate; }
    bool write(const std::string& path) const;
};

} // namespace soundgen

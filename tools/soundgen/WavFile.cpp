/*
 * Turns a signal of doubles into 16-bit samples and writes them as a mono WAV file. fromSignal
 * sets the loudness once for the whole signal; write then builds the header and samples in memory
 * and saves them in one go.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {

namespace {

// WAV numbers are stored lowest byte first.
void put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

WavFile WavFile::fromSignal(const std::vector<double>& signal, int rate, double peak)
{
    double loudest = 0;
    for (double s : signal)
        loudest = std::max(loudest, std::abs(s));
    // A silent or empty signal gets scale 0, which avoids dividing by zero.
    const double scale = loudest > 0 ? peak * 32767.0 / loudest : 0;
    WavFile wav;
    wav.rate = rate;
    wav.samples.reserve(signal.size());
    // With a peak above 1 the clamp flattens samples that would otherwise wrap.
    for (double s : signal)
        wav.samples.push_back(int16_t(std::lround(std::clamp(s * scale, -32768.0, 32767.0))));
    return wav;
}

bool WavFile::write(const std::string& path) const
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // 36 counts the header bytes after this field.
    put(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, uint32_t(rate), 4);
    put(out, uint32_t(rate * 2), 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(out, dataBytes, 4);
    for (int16_t s : samples)
        put(out, uint16_t(s), 2);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(file);
}

} // namespace soundgen

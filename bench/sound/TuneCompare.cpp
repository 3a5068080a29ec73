// Compares two recordings of the same tune (signed 16-bit stereo, as
// tune_capture writes them, each at its own rate) the way a listener would notice a difference:
// loudness second by second, the spectrum in third-octave bands, and the note
// onsets. Prints the figures and "same to the ear" or what differs.
//
//   build/bench/sound/tune_compare before.raw 44100 after.raw 32000
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {


std::vector<double> readMono(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> all((std::istreambuf_iterator<char>(in)), {});
    std::vector<double> mono(all.size() / 4);
    for (size_t i = 0; i < mono.size(); ++i) {
        short l, r;
        std::copy_n(&all[i * 4], 2, reinterpret_cast<char*>(&l));
        std::copy_n(&all[i * 4 + 2], 2, reinterpret_cast<char*>(&r));
        mono[i] = (double(l) + double(r)) / 65536.0;
    }
    // Silence before the first and after the last sound is not the tune.
    // (the dither of 16-bit output is not sound: the threshold lies above it)
    auto loud = [](double v) { return std::abs(v) > 0.005; };
    const auto first = std::find_if(mono.begin(), mono.end(), loud);
    const auto last = std::find_if(mono.rbegin(), mono.rend(), loud).base();
    return first < last ? std::vector<double>(first, last) : std::vector<double>{};
}

// The recording's samples from the first to the last that is not zero.
std::vector<short> readSamples(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> all((std::istreambuf_iterator<char>(in)), {});
    std::vector<short> s(all.size() / 2);
    std::copy_n(all.data(), s.size() * 2, reinterpret_cast<char*>(s.data()));
    auto first = std::find_if(s.begin(), s.end(), [](short v) { return v != 0; });
    first -= (first - s.begin()) % 2;  // keep left and right in their places
    const auto last = std::find_if(s.rbegin(), s.rend(), [](short v) { return v != 0; }).base();
    return first < last ? std::vector<short>(first, last) : std::vector<short>{};
}

double db(double power) { return 10 * std::log10(std::max(power, 1e-12)); }

void fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1;
            for (size_t k = 0; k < len / 2; ++k, wn *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Mean power per FFT bin over the whole tune.
std::vector<double> spectrum(const std::vector<double>& x)
{
    constexpr size_t N = 4096;
    std::vector<double> sum(N / 2, 0);
    int frames = 0;
    for (size_t at = 0; at + N <= x.size(); at += N / 2, ++frames) {
        std::vector<std::complex<double>> a(N);
        for (size_t i = 0; i < N; ++i)
            a[i] = x[at + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / N));
        fft(a);
        for (size_t k = 0; k < N / 2; ++k)
            sum[k] += std::norm(a[k]);
    }
    for (double& v : sum)
        v /= std::max(frames, 1);
    return sum;
}

// Onsets: frames of 10 ms whose energy jumps well above the frames before.
std::vector<double> onsets(const std::vector<double>& x, double rate)
{
    const size_t hop = size_t(rate / 100);
    std::vector<double> e;
    for (size_t at = 0; at + hop <= x.size(); at += hop) {
        double s = 0;
        for (size_t i = 0; i < hop; ++i)
            s += x[at + i] * x[at + i];
        e.push_back(db(s / hop));
    }
    std::vector<double> result;
    double lastOnset = -1;
    for (size_t i = 3; i < e.size(); ++i) {
        // A clear jump (6 dB within 20 ms) in a part that is not near silence.
        const double before = std::min(e[i - 1], e[i - 2]);
        const double t = double(i) * double(hop) / rate;
        if (e[i] > -45 && e[i] - before > 6 && t - lastOnset > 0.08) {
            result.push_back(t);
            lastOnset = t;
        }
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: tune_compare before.raw rate after.raw rate\n");
        return 2;
    }
    std::vector<double> a = readMono(argv[1]), b = readMono(argv[3]);
    const double ra = std::atof(argv[2]), rb = std::atof(argv[4]);
    if (a.empty() || b.empty() || ra <= 0 || rb <= 0) {
        std::printf("one of the recordings is silent\n");
        return 1;
    }
    // Both are lined up by their first sound (see readMono).
    bool same = true;
    std::printf("length: %.2f s and %.2f s\n", double(a.size()) / ra, double(b.size()) / rb);
    if (std::abs(double(a.size()) / ra - double(b.size()) / rb) > 0.5)
        same = false;

    // Loudness second by second.
    const int seconds = int(std::min(double(a.size()) / ra, double(b.size()) / rb));
    double worst = 0;
    int worstAt = 0;
    for (int t = 0; t < seconds; ++t) {
        auto power = [t](const std::vector<double>& x, double rate) {
            double p = 0;
            for (size_t i = size_t(t * rate); i < size_t((t + 1) * rate); ++i)
                p += x[i] * x[i];
            return p / rate;
        };
        const double pa = power(a, ra), pb = power(b, rb);
        if (db(pa) < -60 && db(pb) < -60)
            continue;
        const double d = std::abs(db(pa) - db(pb));
        if (d > worst) {
            worst = d;
            worstAt = t;
        }
    }
    std::printf("loudness per second: largest difference %.2f dB (second %d)\n", worst, worstAt);
    if (worst > 1.0)
        same = false;

    // Spectrum in third-octave bands, each band relative to the whole tune.
    const std::vector<double> sa = spectrum(a), sb = spectrum(b);
    auto band = [](const std::vector<double>& sp, double rate, double lo, double hi) {
        double p = 0;
        for (size_t k = 0; k < sp.size(); ++k) {
            const double f = double(k) * rate / 4096;
            if (f >= lo && f < hi)
                p += sp[k];
        }
        return p;
    };
    const double ta = band(sa, ra, 0, 1e9), tb = band(sb, rb, 0, 1e9);
    std::printf("third-octave bands (Hz: before dB, after dB, relative to the whole):\n");
    double worstBand = 0;
    for (double lo = 44.7; lo < 20000; lo *= std::pow(2.0, 1.0 / 3)) {
        const double hi = lo * std::pow(2.0, 1.0 / 3);
        const double la = db(band(sa, ra, lo, hi) / ta), lb = db(band(sb, rb, lo, hi) / tb);
        // Bands more than 50 dB below the whole are masked by the rest.
        const bool audible = std::max(la, lb) > -50;
        std::printf("  %6.0f: %6.1f %6.1f%s\n", std::sqrt(lo * hi), la, lb,
                    audible && std::abs(la - lb) > 1.5 ? "  <-" : "");
        if (audible)
            worstBand = std::max(worstBand, std::abs(la - lb));
    }
    std::printf("largest band difference among bands within 50 dB of the whole: %.2f dB\n", worstBand);
    if (worstBand > 1.5)
        same = false;

    // Note onsets, matched both ways within 20 ms.
    const std::vector<double> oa = onsets(a, ra), ob = onsets(b, rb);
    auto matched = [](const std::vector<double>& from, const std::vector<double>& to, double* worstShift) {
        int count = 0;
        for (double t : from) {
            double nearest = 1e9;
            for (double u : to)
                nearest = std::min(nearest, std::abs(u - t));
            if (nearest <= 0.020) {
                ++count;
                *worstShift = std::max(*worstShift, nearest);
            }
        }
        return count;
    };
    double worstShift = 0;
    const int ab = matched(oa, ob, &worstShift), ba = matched(ob, oa, &worstShift);
    std::printf("onsets: %zu before, %zu after; %d of the first and %d of the second found in the other within "
                "20 ms (largest shift %.1f ms)\n",
                oa.size(), ob.size(), ab, ba, worstShift * 1000);
    if (ab < int(oa.size()) * 95 / 100 || ba < int(ob.size()) * 95 / 100)
        same = false;

    // At the same rate the recordings can also be held side by side sample
    // for sample: a setting that only saves work or memory leaves them alike.
    if (ra == rb) {
        const std::vector<short> pa = readSamples(argv[1]), pb = readSamples(argv[3]);
        const size_t n = std::min(pa.size(), pb.size());
        size_t differing = 0;
        int largest = 0;
        for (size_t i = 0; i < n; ++i) {
            const int d = std::abs(int(pa[i]) - int(pb[i]));
            differing += d != 0;
            largest = std::max(largest, d);
        }
        std::printf("samples: %zu of %zu differ, by at most %d of 32768%s\n", differing, n, largest,
                    differing == 0 && pa.size() == pb.size() ? " (sample for sample alike)" : "");
    }

    std::printf("%s\n", same ? "same to the ear" : "DIFFERENT");
    return same ? 0 : 1;
}

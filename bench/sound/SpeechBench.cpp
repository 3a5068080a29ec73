// Prints what the game's voice costs: the memory espeak-ng's Dutch voice adds,
// how long synthesising a sentence takes, how long say() holds the interface
// thread, and the time from say() to the first spoken sample leaving the mixer.
// Without a sound card SDL's dummy driver stands in (it pulls samples in real
// time, buffer by buffer, as a card would).

#include "ResidentMemory.h"
#include "AudioDevice.h"
#include "DiskAudioOutput.h"
#include "EspeakSpeaker.h"
#include "EspeakVoice.h"
#include "SpokenTexts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>


using namespace kwolte;

namespace {


// State shared between main and the audio thread. For each sentence main clears firstSampleNs to
// -1 and sets armed; watchMix answers with the time of the first non-zero sample and disarms
// itself, so later buffers cannot overwrite that time. Both sides read clock_, which is started
// once in main and not restarted, so their times can be subtracted.
QElapsedTimer clock_;
std::atomic<bool> armed{false};
std::atomic<qint64> firstSampleNs{-1};

// Runs on SDL's audio thread after every mixed buffer.
void watchMix(void*, Uint8* stream, int len)
{
    if (!armed.load())
        return;
    const auto* s = reinterpret_cast<const Sint16*>(stream);
    // len counts bytes and a sample takes two: 8192 bytes give 4096 samples. Channels are
    // interleaved, so sound on either one counts.
    for (int i = 0; i < len / 2; ++i) {
        if (s[i] != 0) {
            // The time is that of the callback, whatever the sample's place i in the buffer, so
            // the figure is no finer than one buffer.
            firstSampleNs.store(clock_.nsecsElapsed());
            armed.store(false);
            return;
        }
    }
}

struct Spread {
    double median, mean, max;
};

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty. With an
// even count the median is the upper of the two middle values: 42 times give v[21], the 22nd.
Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v)
        sum += x;
    return {v[v.size() / 2], sum / double(v.size()), v.back()};
}

QStringList sentences()
{
    QStringList s;
    for (const char* symbol : {"1", "3", "7", "9", "k", "s", "u", "a", "z", "m"})
        s << SpokenTexts::question(QString::fromLatin1(symbol));
    s << SpokenTexts::right() << SpokenTexts::wrong(1) << SpokenTexts::wrong(6) << SpokenTexts::wrong(23);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    useDummyAudioUnlessSet();
    clock_.start();
    const QStringList all = sentences();

    auto device = std::make_shared<AudioDevice>();
    if (!device->ready()) {
        std::printf("no audio device: nothing to measure\n");
        return 1;
    }
    // Read after the device is open, so that the mixer's own memory is not charged to the voice.
    const double before = rssMiB();
    QElapsedTimer t;
    t.start();
    if (!EspeakVoice::ready()) {
        std::printf("espeak-ng's Dutch voice could not be loaded\n");
        return 1;
    }
    const double loadMs = t.nsecsElapsed() / 1e6;
    const double voiceLoaded = rssMiB();

    std::vector<double> synthMs;
    std::vector<double> audioSeconds;
    std::vector<qint16> samples;
    for (int round = 0; round < 3; ++round) {
        for (const QString& s : all) {
            t.restart();
            EspeakVoice::synthesise(SpokenTexts::forEspeak(s), samples);
            synthMs.push_back(t.nsecsElapsed() / 1e6);
            // Each round repeats the same texts, so one round is enough for the lengths: 14
            // lengths beside 42 synthesis times.
            if (round == 0)
                audioSeconds.push_back(double(samples.size()) / EspeakVoice::sampleRate());
        }
    }
    const double synthesised = rssMiB();

    Mix_SetPostMix(watchMix, nullptr);
    EspeakSpeaker speaker(device);
    std::vector<double> sayMs;
    std::vector<double> firstMs;
    int missed = 0;
    double firstRound = 0;
    const int rounds = 6;
    for (int round = 0; round < rounds; ++round) {
        // The baseline comes after one full round, which leaves the worker's start and other
        // first-use memory out of the growth figure.
        if (round == 1)
            firstRound = rssMiB();
        for (const QString& s : all) {
            // Reset before arming: the other way round, a buffer mixed in between could store its
            // time and have it wiped by the -1.
            firstSampleNs.store(-1);
            armed.store(true);
            const qint64 start = clock_.nsecsElapsed();
            speaker.say(s);
            sayMs.push_back((clock_.nsecsElapsed() - start) / 1e6);
            // Polling does not coarsen the result, as the time is taken in the callback. After 2 s
            // the sentence counts as missed and adds nothing to firstMs.
            while (firstSampleNs.load() < 0 && clock_.nsecsElapsed() - start < 2'000'000'000LL)
                QThread::usleep(200);
            if (firstSampleNs.load() < 0)
                ++missed;
            else
                firstMs.push_back((firstSampleNs.load() - start) / 1e6);
            QThread::msleep(150);  // a little of it is said, then the next one cuts it off
        }
    }
    speaker.stop();
    const double spoken = rssMiB();
    Mix_SetPostMix(nullptr, nullptr);

    const Spread synth = spread(synthMs);
    const Spread audio = spread(audioSeconds);
    const double firstSay = sayMs.front();
    // Leaves out the first call, which also starts the worker: 83 of the 84 times remain.
    const Spread say = spread(std::vector<double>(sayMs.begin() + 1, sayMs.end()));
    std::printf("espeak-ng Dutch voice loaded in %.1f ms; memory it adds: %.1f MiB (after %zu syntheses: %.1f MiB; "
                "after %zu spoken sentences with the worker thread: %.1f MiB)\n",
                loadMs, voiceLoaded - before, synthMs.size(), synthesised - before, sayMs.size(), spoken - before);
    std::printf("synthesising one sentence (%.1f s of speech, median): median %.1f ms, mean %.1f ms, max %.1f ms\n",
                audio.median, synth.median, synth.mean, synth.max);
    std::printf("say() on the interface thread: the first (starts the worker) %.3f ms; then median %.3f ms, max %.3f ms\n",
                firstSay, say.median, say.max);
    std::printf("memory growth over %d more rounds of %lld sentences: %.2f MiB (under 0.5 MiB: %s)\n", rounds - 1,
                static_cast<long long>(all.size()), spoken - firstRound, spoken - firstRound < 0.5 ? "ok" : "TOO MUCH");
    // When every sentence was missed there is nothing for spread to index.
    if (!firstMs.empty()) {
        const Spread first = spread(firstMs);
        std::printf("say() to the first spoken sample leaving the mixer: median %.1f ms, mean %.1f ms, max %.1f ms "
                    "(%s driver; the device buffer adds up to %d ms on a sound card)\n",
                    first.median, first.mean, first.max, qgetenv("SDL_AUDIODRIVER").constData(), device->bufferMs());
    }
    if (missed)
        std::printf("%d sentences never reached the mixer within 2 s\n", missed);
    // Only missed sentences make the run fail; too much memory growth is printed but leaves the
    // status at 0.
    return missed ? 1 : 0;
}

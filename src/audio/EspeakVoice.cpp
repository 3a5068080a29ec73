#include "EspeakVoice.h"

#include <QStringList>

#include <espeak-ng/speak_lib.h>

#include <cstdlib>
#include <mutex>

namespace kwolte::EspeakVoice {

namespace {

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

struct State {
    bool tried = false;
    bool initialised = false;  // espeak-ng runs (and its thread)
    int rate = 0;  // samples a second; 0: not usable
};

State& state()
{
    static State s;
    return s;
}

// Where the callback puts the samples of the synthesis that runs (one at a
// time, under the lock).
struct Collector {
    std::vector<qint16>* samples;
    const std::function<bool()>* cancelled;
    bool stopped = false;
};
Collector* collector = nullptr;

int onSamples(short* wav, int count, espeak_EVENT*)
{
    Collector* c = collector;
    if (!c)
        return 1;
    if (wav && count > 0)
        c->samples->insert(c->samples->end(), wav, wav + count);
    if (*c->cancelled && (*c->cancelled)()) {
        c->stopped = true;
        return 1;  // abandon the rest
    }
    return 0;
}

// At exit. espeak-ng cannot be loaded again once ended (its thread then never
// acknowledges the next end), so this is the one end. A synthesis still
// running on some thread keeps it, and its thread, as they are.
void endAtExit()
{
    std::unique_lock<std::mutex> guard(lock(), std::try_to_lock);
    if (!guard.owns_lock() || !state().initialised)
        return;
    espeak_Terminate();
    state() = State();
    state().tried = true;  // for good
}

// Under the lock.
bool readyLocked()
{
    State& s = state();
    if (s.tried)
        return s.rate > 0;
    s.tried = true;
    // Pieces of 50 ms: a cut-off request is noticed quickly.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 50, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0)
        return false;
    // Only what started whole can be ended: espeak-ng starts its thread last.
    s.initialised = true;
    std::atexit(endAtExit);
    espeak_SetSynthCallback(onSamples);
    if (espeak_SetVoiceByName(Voice) != EE_OK)
        return false;
    espeak_SetParameter(espeakRATE, Rate, 0);
    s.rate = rate;
    return true;
}

} // namespace

bool ready()
{
    std::lock_guard<std::mutex> guard(lock());
    return readyLocked();
}

int sampleRate()
{
    std::lock_guard<std::mutex> guard(lock());
    return readyLocked() ? state().rate : 0;
}

bool synthesise(const QString& text, std::vector<qint16>& samples, const std::function<bool()>& cancelled)
{
    samples.clear();
    std::lock_guard<std::mutex> guard(lock());
    if (!readyLocked())
        return false;
    const QByteArray utf8 = text.toUtf8();
    Collector c{&samples, &cancelled};
    collector = &c;
    const espeak_ERROR result = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, nullptr);
    collector = nullptr;
    return result == EE_OK && !c.stopped;
}

QString phonemes(const QString& text)
{
    std::lock_guard<std::mutex> guard(lock());
    if (!readyLocked())
        return {};
    const QByteArray utf8 = text.toUtf8();
    const void* at = utf8.constData();
    QStringList clauses;
    while (at) {
        const char* clause = espeak_TextToPhonemes(&at, espeakCHARS_UTF8, 0);
        if (!clause)
            break;
        const QString s = QString::fromUtf8(clause).trimmed();
        if (!s.isEmpty())
            clauses << s;
    }
    return clauses.join(QLatin1Char(' '));
}

} // namespace kwolte::EspeakVoice

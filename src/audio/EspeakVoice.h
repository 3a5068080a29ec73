#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace kwolte {

// espeak-ng with its Dutch voice, synthesising to memory. espeak-ng keeps one
// state per process and is not reentrant, so every call here takes one lock;
// synthesis runs on whichever thread calls it.
namespace EspeakVoice {

constexpr const char* Voice = "nl";
// Words a minute: slower than espeak-ng's 175, for children of four to seven.
constexpr int Rate = 140;

// Loads espeak-ng and the voice on first use (tens of milliseconds); false when
// either cannot be loaded, and then for good. Missing speech data never ends
// the program (espeak-ng would, unless told not to). espeak-ng's own thread is
// ended when the process exits, before anything that runs at exit after it (a
// leak checker stops every thread there is).
bool ready();
// Samples a second of what synthesise() gives; 0 when not ready.
int sampleRate();

// The text's speech as mono 16-bit samples at sampleRate(). cancelled is asked
// between pieces of speech; when it says yes, synthesis stops and the result
// is false, as it is when espeak-ng is not ready or fails.
bool synthesise(const QString& text, std::vector<qint16>& samples, const std::function<bool()>& cancelled = {});

// How espeak-ng spells the text in its phoneme codes, clause by clause joined
// with spaces, as "espeak-ng -v nl -x" prints it. Empty when not ready.
QString phonemes(const QString& text);

} // namespace EspeakVoice
} // namespace kwolte

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QIODevice;

namespace kwolte {

// A shipped tune, rendered once when the assets were made and kept as Ogg
// Vorbis beside its MIDI file ("cooleys.mid" beside "cooleys.ogg"). Its
// comments hold the SHA-256 of the MIDI bytes it was made from: the game plays
// it only while that MIDI file lies beside it, and synthesises the MIDI file
// otherwise (a tune a parent put there, or one changed since).
namespace tunerendering {

// The comment that names the MIDI file: "KWOLTE_MIDI_SHA256=<lower-case hex>".
inline constexpr char HashField[] = "KWOLTE_MIDI_SHA256";
// Where the pass ends that a repeat starts again from the beginning (in
// frames; what follows is the echo after the last pass). SDL_mixer reads it.
inline constexpr char LoopEndField[] = "LOOPEND";
// A rendering larger than this is not read; the shipped ones are about 1 MB.
constexpr qint64 LargestBytes = 32 * 1024 * 1024;

// "<folder>/<name>.ogg" for "<folder>/<name>.mid" (any suffix, or none).
QString pathFor(const QString& midiPath);
// The SHA-256 of the MIDI bytes, in lower-case hex.
QByteArray midiHash(const QByteArray& midi);

// The comments of a whole Ogg Vorbis stream read from its start to its end:
// every page's checksum right, the pages of one stream in order from its
// first to its last, the Vorbis headers in their places. Anything else
// (cut short, damaged, another format, a second stream) gives nothing.
std::optional<QList<QByteArray>> comments(QIODevice& ogg);
// The value of a comment field (names compare without case); empty when absent.
QByteArray field(const QList<QByteArray>& comments, const char* name);
// Whether the stream is whole and was made from these MIDI bytes.
bool isRenderingOf(QIODevice& ogg, const QByteArray& midi);

// Opens the rendering beside midiPath when it is a regular file (never a FIFO
// or a device), whole, and made from these MIDI bytes: a descriptor at the
// start of the file, for the caller to close; -1 otherwise.
int openRenderingOf(const QString& midiPath, const QByteArray& midi);

} // namespace tunerendering
} // namespace kwolte

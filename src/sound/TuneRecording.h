#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kwolte {

// A tune as it sounded once: the 16-bit stereo samples the synthesiser made for
// one pass through the file, kept on disk. The next pass, and every later time
// the program plays that tune, reads them back instead of synthesising it
// again, which at rest is nearly all of the music's cost.
//
// A recording is named after everything that shapes its sound (the MIDI file's
// bytes, the soundfont file, the rate and the synthesiser's settings), so a
// change to any of them makes a new one. The file is a 20-byte header (magic,
// rate, frames of the pass, frames in all) and the samples; it is written under
// a temporary name and renamed when the pass is complete, so a reader never
// sees half a recording. "In all" may hold more than the pass: when the tune
// ended there, the echo FluidSynth lets ring out after the last event. A pass
// that another follows ends where the file ends, as FluidSynth's own
// repeat starts the file again at once; only the last pass keeps the echo.
//
// Writing and reading use plain file descriptors: both run on SDL's audio
// thread, one buffer at a time.
namespace tunerecording {

// The file name of a tune's recording ("<hex>.tune"); synthSettings names what
// else was set (gain, voices, ...).
QString fileName(const QByteArray& midi, const QString& soundFont, int rate, const QByteArray& synthSettings);

// Keeps the `keep` recordings used last in the folder and removes the others.
// Only files named like a recording are touched.
void prune(const QString& folder, int keep);

constexpr int HeaderBytes = 20;
constexpr int FrameBytes = 4;  // 16-bit stereo

} // namespace tunerecording

// Writes one recording as the pass is rendered.
class TuneRecorder {
public:
    TuneRecorder() = default;
    ~TuneRecorder() { abandon(); }
    TuneRecorder(const TuneRecorder&) = delete;
    TuneRecorder& operator=(const TuneRecorder&) = delete;

    // A pass longer than this is not kept (about 106 MB at 44.1 kHz).
    static constexpr int LongestSeconds = 600;

    // Starts a temporary file beside `path`; false when the folder cannot be written.
    bool begin(const QString& path, int rate, int longestSeconds = LongestSeconds);
    // Adds rendered samples; a write that fails, or one past the longest
    // recording, abandons the recording.
    void append(const void* samples, int bytes);
    // The file's events are over: what is added from now on is echo.
    void endPass();
    bool passEnded() const { return m_passEnded; }
    // Completes the header and gives the file its name; false (and nothing
    // left behind) when any write failed.
    bool finish();
    // Removes the temporary file.
    void abandon();
    bool isRecording() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    QByteArray m_temporary;  // encoded file names: the audio thread never converts
    QByteArray m_final;
    std::uint32_t m_rate = 0;
    std::uint64_t m_bytes = 0;
    std::uint64_t m_longest = 0;  // bytes
    std::uint64_t m_passBytes = 0;
    bool m_passEnded = false;
};

// Reads a recording back, pass after pass.
class TunePlayback {
public:
    TunePlayback() = default;
    ~TunePlayback() { close(); }
    TunePlayback(const TunePlayback&) = delete;
    TunePlayback& operator=(const TunePlayback&) = delete;
    // Takes over the other's open recording (a reader opened away from the
    // audio thread is handed to it in one step).
    TunePlayback& operator=(TunePlayback&& other) noexcept;

    // Opens a complete recording made at `rate`; false for a missing, damaged
    // or foreign file.
    bool open(const QString& path, int rate);
    // Copies up to `bytes` of samples; fewer (0 at the end) when the pass ends.
    // The last pass plays on through the echo that was recorded after it.
    int read(void* out, int bytes, bool lastPass);
    void rewind() { m_position = 0; }
    void close();
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    std::uint64_t m_passSize = 0;  // bytes of samples in a pass
    std::uint64_t m_size = 0;      // of all the samples
    std::uint64_t m_position = 0;
};

} // namespace kwolte

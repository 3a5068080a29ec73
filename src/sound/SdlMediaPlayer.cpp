#include "SdlMediaPlayer.h"

#include "AudioDevice.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace kwolte {

namespace {

// What SDL2_mixer's own FluidSynth music sets at full music volume; the tunes
// were made to sound right at it.
constexpr float Gain = 1.2f;
// One piece of synthesis for a device that needs converting: 12 ms at 44.1 kHz.
constexpr int RenderFrames = 512;
// Voices ready at once; ballet.mid, the busiest tune, needs about 70.
constexpr int Voices = 128;

// A standard MIDI file, bare or in a RIFF wrapper: anything else would only
// fail later, inside the synthesiser.
bool isMidi(const QByteArray& bytes)
{
    return bytes.startsWith("MThd") || (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "RMID");
}

// What the synthesiser is set to beyond the file, the soundfont and the rate:
// a recording made otherwise is not this one.
QByteArray synthSettings()
{
    return "gain=" + QByteArray::number(Gain) + ";polyphony=" + QByteArray::number(Voices) + ";fluidsynth-defaults";
}

} // namespace

SdlMediaPlayer::SdlMediaPlayer(std::shared_ptr<AudioDevice> device, QString recordings)
    : m_device(std::move(device)), m_recordings(std::move(recordings))
{
}

QString SdlMediaPlayer::defaultRecordingsFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/kwolte/tunes");
}

SdlMediaPlayer::~SdlMediaPlayer()
{
    // Once the hook is gone SDL_mixer no longer calls into this object.
    if (m_hooked)
        Mix_HookMusic(nullptr, nullptr);
    stopLocked();
    if (m_stream)
        SDL_FreeAudioStream(m_stream);
    if (m_synth)
        delete_fluid_synth(m_synth);
    if (m_settings)
        delete_fluid_settings(m_settings);
}

void SdlMediaPlayer::setFileName(const QString& path)
{
    if (path == m_fileName && isLoaded())
        return;
    stop();
    m_midi.clear();
    m_fileName = path;
    load();
}

void SdlMediaPlayer::load()
{
    if (isLoaded() || m_fileName.isEmpty() || !m_device->ready())
        return;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    if (file.error() == QFileDevice::NoError && isMidi(bytes))
        m_midi = std::move(bytes);
}

// SDL_mixer hands its music buffer to render(), with or without a synthesiser.
bool SdlMediaPlayer::hook()
{
    if (m_hooked)
        return true;
    if (!m_device->isOpen())
        return false;
    Uint16 deviceFormat = 0;
    int deviceChannels = 0;
    if (!Mix_QuerySpec(&m_rate, &deviceFormat, &deviceChannels) || m_rate <= 0)
        return false;
    m_direct = deviceFormat == AUDIO_S16SYS && deviceChannels == 2;
    if (!m_direct) {
        // Any other device is fed through a converter.
        m_stream = SDL_NewAudioStream(AUDIO_F32SYS, 2, m_rate, deviceFormat, Uint8(deviceChannels), m_rate);
        if (!m_stream)
            return false;
    }
    Mix_HookMusic(&SdlMediaPlayer::mixHook, this);
    m_hooked = true;
    return true;
}

bool SdlMediaPlayer::makeSynth()
{
    if (m_synth)
        return true;
    if (m_synthFailed || !hook())
        return false;
    m_synthFailed = true;  // until everything below has worked

    m_settings = new_fluid_settings();
    if (!m_settings)
        return false;
    // The sound stays as SDL2_mixer's FluidSynth made it: reverb, chorus and
    // interpolation at FluidSynth's defaults. Two settings only save memory:
    // the busiest tune sounds about 70 voices at once, so 128 (not 256) are
    // kept ready, which renders every tune sample for sample alike; and only
    // the instruments a tune chooses are read from the soundfont, not all of
    // it (the same samples, a few megabytes less).
    fluid_settings_setnum(m_settings, "synth.sample-rate", double(m_rate));
    fluid_settings_setint(m_settings, "synth.polyphony", Voices);
    fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
    m_synth = new_fluid_synth(m_settings);
    if (!m_synth)
        return false;
    fluid_synth_set_gain(m_synth, Gain);
    if (fluid_synth_sfload(m_synth, QFile::encodeName(m_device->soundFont()).constData(), 1) == FLUID_FAILED)
        return false;
    m_synthFailed = false;
    return true;
}

QString SdlMediaPlayer::recordingPath() const
{
    if (m_recordings.isEmpty() || !m_direct)
        return {};
    return QDir(m_recordings).filePath(tunerecording::fileName(m_midi, m_device->soundFont(), m_rate, synthSettings()));
}

void SdlMediaPlayer::play()
{
    load();  // a file that failed before may be there now
    if (!isLoaded() || !hook())
        return;
    const QString recording = recordingPath();
    TunePlayback recorded;
    if (recording.isEmpty() || !recorded.open(recording, m_rate)) {
        if (!makeSynth())
            return;
        if (!recording.isEmpty())
            tunerecording::prune(m_recordings, KeptRecordings - 1);  // room for this one
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_playback.isOpen() || (m_player && fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING))
        return;
    stopLocked();
    m_recordingPath = recording;
    m_passesLeft = m_playCount;
    if (recorded.isOpen())
        m_playback = std::move(recorded);
    else
        startLiveLocked(m_playCount);
}

// A new player resets the synthesiser when it starts the file (FluidSynth's
// default), so every start sounds like the first. FluidSynth repeats the file
// itself; while the first pass is recorded, the repeats come from the
// recording instead.
void SdlMediaPlayer::startLiveLocked(int passes)
{
    if (m_stream)
        SDL_AudioStreamClear(m_stream);
    m_player = new_fluid_player(m_synth);
    if (!m_player)
        return;
    if (!m_recordingPath.isEmpty())
        m_recorder.begin(m_recordingPath, m_rate);
    m_lastTick = -1;
    if (fluid_player_add_mem(m_player, m_midi.constData(), size_t(m_midi.size())) != FLUID_OK
        || fluid_player_set_loop(m_player, passes) != FLUID_OK || fluid_player_play(m_player) != FLUID_OK)
        stopLocked();
}

void SdlMediaPlayer::stop()
{
    std::lock_guard<std::mutex> lock(m_lock);
    stopLocked();
}

void SdlMediaPlayer::stopLocked()
{
    m_recorder.abandon();
    m_playback.close();
    m_passesLeft = 0;
    dropPlayerLocked();
}

void SdlMediaPlayer::dropPlayerLocked()
{
    if (!m_player)
        return;
    fluid_player_stop(m_player);
    delete_fluid_player(m_player);
    m_player = nullptr;
}

int SdlMediaPlayer::playState()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_playback.isOpen() || (m_player && fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING) ? Playing
                                                                                                          : Stopped;
}

void SdlMediaPlayer::setPlayCount(int count)
{
    m_playCount = qMax(count, 1);
}

void SdlMediaPlayer::mixHook(void* self, unsigned char* stream, int len)
{
    static_cast<SdlMediaPlayer*>(self)->render(stream, len);
}

// SDL's audio thread. SDL_mixer has filled the buffer with silence and mixes
// the sound effects on top afterwards. Once a tune has ended nothing more is
// rendered, as SDL_mixer did: its last echo is cut, and a program at rest
// without music costs nothing here.
void SdlMediaPlayer::render(unsigned char* out, int bytes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_playback.isOpen()) {
        readRecording(out, bytes);
        return;
    }
    if (!m_player)
        return;
    if (!m_stream) {
        if (fluid_player_get_status(m_player) != FLUID_PLAYER_PLAYING)
            return;
        if (m_recorder.isRecording())
            renderRecorded(out, bytes);
        else
            fluid_synth_write_s16(m_synth, bytes / 4, out, 0, 2, out, 1, 2);
        return;
    }
    float piece[RenderFrames * 2];
    int filled = 0;
    while (filled < bytes) {
        const int got = SDL_AudioStreamGet(m_stream, out + filled, bytes - filled);
        if (got < 0)
            return;
        filled += got;
        if (filled >= bytes || fluid_player_get_status(m_player) != FLUID_PLAYER_PLAYING)
            return;
        if (fluid_synth_write_float(m_synth, RenderFrames, piece, 0, 2, piece, 1, 2) != FLUID_OK
            || SDL_AudioStreamPut(m_stream, piece, int(sizeof piece)) != 0)
            return;
    }
}

// The first pass, rendered a buffer at a time as without a recording (the
// synthesiser starts a buffer's notes together, so smaller pieces would
// change the timing) and recorded. The buffer in which FluidSynth starts the
// file again begins the next pass: from there on the passes come from the
// recording. A tune that ends instead is recorded with its echo.
void SdlMediaPlayer::renderRecorded(unsigned char* out, int bytes)
{
    fluid_synth_write_s16(m_synth, bytes / tunerecording::FrameBytes, out, 0, 2, out, 1, 2);
    const int tick = fluid_player_get_current_tick(m_player);
    const int total = fluid_player_get_total_ticks(m_player);
    const bool startedAgain = tick < m_lastTick;
    m_lastTick = tick;
    if (!m_recorder.passEnded() && (startedAgain || (total > 0 && tick >= total)))
        m_recorder.endPass();
    if (startedAgain) {
        if (m_recorder.finish() && m_playback.open(m_recordingPath, m_rate)) {
            --m_passesLeft;
            dropPlayerLocked();
            std::memset(out, 0, size_t(bytes));
            readRecording(out, bytes);
        }
        // Otherwise the disk refused it, and FluidSynth plays the passes that are left.
        return;
    }
    m_recorder.append(out, bytes);
    if (fluid_player_get_status(m_player) != FLUID_PLAYER_PLAYING)
        m_recorder.finish();  // the tune has ended, and the player says so
}

// Fills the buffer from the recording, starting it again for every pass left;
// after the last pass the rest of the buffer stays silent.
void SdlMediaPlayer::readRecording(unsigned char* out, int bytes)
{
    int filled = 0;
    while (filled < bytes) {
        const int got = m_playback.read(out + filled, bytes - filled, m_passesLeft <= 1);
        filled += got;
        if (filled >= bytes)
            return;
        if (got == 0) {
            if (--m_passesLeft <= 0) {
                m_playback.close();
                return;
            }
            m_playback.rewind();
        }
    }
}

} // namespace kwolte

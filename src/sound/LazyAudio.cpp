#include "LazyAudio.h"

#include <QDir>

namespace kwolte {

LazyAudio::LazyAudio(const QString& moduleFolder)
    : m_module(QDir(moduleFolder).filePath(moduleName()))
{
}

// The module stays loaded: players it made may outlive this object by a moment
// at the very end, and unloading code that is still referenced would crash.
LazyAudio::~LazyAudio() = default;

AudioBackend* LazyAudio::backend()
{
    if (m_tried)
        return m_backend.get();
    m_tried = true;
    auto create = reinterpret_cast<KwolteCreateAudioBackend>(m_module.resolve("kwolte_create_audio_backend_3"));
    if (create)
        m_backend.reset(create());
    return m_backend.get();
}

void LazyAudio::playSync(const QByteArray& wav)
{
    if (AudioBackend* b = backend())
        b->effects().playSync(wav);
}

std::unique_ptr<MediaPlayer> LazyAudio::makePlayer()
{
    if (AudioBackend* b = backend())
        return b->makePlayer();
    return std::make_unique<SilentPlayer>();
}

LazySpeaker::LazySpeaker(LazyAudio& audio, bool enabled) : m_audio(audio), m_enabled(enabled) {}

void LazySpeaker::say(const QString& sentence, Over over)
{
    if (AudioBackend* b = m_enabled ? m_audio.backend() : nullptr)
        b->speaker().say(sentence, std::move(over));
    else if (over)
        over();  // nothing is said
}

void LazySpeaker::sayNext(const QString& sentence, Over over)
{
    if (AudioBackend* b = m_enabled ? m_audio.backend() : nullptr)
        b->speaker().sayNext(sentence, std::move(over));
    else if (over)
        over();
}

void LazySpeaker::stop()
{
    // Nothing can be speaking before the module is there.
    if (AudioBackend* b = m_audio.loadedBackend())
        b->speaker().stop();
}

} // namespace kwolte

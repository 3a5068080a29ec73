// tunerender: renders the eight tunes of data/Geluid as the game's synthesiser
// plays them and writes each beside its MIDI file as Ogg Vorbis
// ("cooleys.mid" -> "cooleys.ogg"), with the SHA-256 of the MIDI bytes in its
// comments. The game plays a rendering only while the MIDI file beside it is
// the one it was made from.
//
//     tunerender [--quality Q] [--raw <folder>] <Geluid folder>
//     tunerender [--quality Q] [--raw <folder>] <file.mid>...
//
// Given MIDI files instead of a folder, it renders those (the tests' own tune).
// The soundfont is the one the build names (KWOLTE_SOUNDFONT); the rate, the
// device buffer and the synthesiser settings are the game's own. Running it
// again gives the same files byte for byte. --raw also writes each rendering as
// raw 16-bit stereo samples (<name>.raw), for tune_compare and other encoders.
#include "AudioDevice.h"
#include "Muziek.h"
#include "TuneRendering.h"
#include "TuneSynth.h"
#include "TuneRenderer.h"
#include "VorbisWriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <fluidsynth.h>

#include <cstdio>

namespace {

// Vorbis quality: the lowest of those tried (0.3 to 0.6) at which tune_compare
// finds every tune "same to the ear" as the synthesiser, onsets included
// (about 150 kbit/s). Decoding costs the same at 0.3.
constexpr float DefaultQuality = 0.6f;
// A tune longer than this is no background tune of ours.
constexpr int LongestSeconds = 600;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeIfChanged(const QString& path, const QByteArray& bytes, bool* changed)
{
    *changed = readAll(path) != bytes;
    if (!*changed)
        return true;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    float quality = DefaultQuality;
    QString rawFolder;
    while (args.size() > 1 && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--quality"))
            quality = args.takeFirst().toFloat();
        else if (option == QLatin1String("--raw"))
            rawFolder = args.takeFirst();
        else
            args.clear();
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: tunerender [--quality Q] [--raw <folder>] <Geluid folder> | <file.mid>...\n");
        return 2;
    }
    QStringList midiPaths;
    if (args.size() == 1 && QFileInfo(args.first()).isDir()) {
        for (int number = kwolte::muziek::FirstTune; number <= kwolte::muziek::LastTune; ++number)
            midiPaths.append(QDir(args.first()).filePath(kwolte::muziek::tuneFile(number)));
    } else {
        midiPaths = args;
    }
    const QString soundFont = QFileInfo(kwolte::AudioDevice::defaultSoundFont()).canonicalFilePath();
    const int rate = kwolte::AudioFormat{}.frequency;
    const QByteArray synth = QStringLiteral("FluidSynth %1, %2, %3 Hz, gain %4, %5 voices")
                                 .arg(QLatin1String(fluid_version_str()), QFileInfo(soundFont).fileName())
                                 .arg(rate)
                                 .arg(double(kwolte::TuneSynth::Gain))
                                 .arg(kwolte::TuneSynth::Voices)
                                 .toUtf8();
    std::printf("%s (%s), Vorbis quality %.2f\n", synth.constData(), qPrintable(soundFont), double(quality));

    bool ok = true;
    for (const QString& midiPath : midiPaths) {
        const QByteArray midi = readAll(midiPath);
        QString error;
        const auto rendering = midi.isEmpty() ? std::nullopt
                                              : tunerender::render(midi, soundFont, rate,
                                                                   kwolte::AudioDevice::BufferFrames, LongestSeconds,
                                                                   &error);
        if (!rendering) {
            std::fprintf(stderr, "tunerender: %s: %s\n", qPrintable(midiPath),
                         midi.isEmpty() ? "cannot be read" : qPrintable(error));
            ok = false;
            continue;
        }
        const QByteArray hash = kwolte::tunerendering::midiHash(midi);
        const QList<QByteArray> comments{
            kwolte::tunerendering::HashField + QByteArray("=") + hash,
            "LOOPSTART=0",
            kwolte::tunerendering::LoopEndField + QByteArray("=") + QByteArray::number(rendering->passFrames),
            "KWOLTE_SYNTH=" + synth,
        };
        const QByteArray ogg = tunerender::encodeVorbis(*rendering, rate, quality, comments,
                                                        qFromBigEndian<quint32>(QByteArray::fromHex(hash).constData()));
        QBuffer check;
        check.setData(ogg);
        check.open(QIODevice::ReadOnly);
        const QString oggPath = kwolte::tunerendering::pathFor(midiPath);
        bool changed = false;
        if (ogg.isEmpty() || !kwolte::tunerendering::isRenderingOf(check, midi)
            || !writeIfChanged(oggPath, ogg, &changed)) {
            std::fprintf(stderr, "tunerender: %s: could not write a whole rendering\n", qPrintable(oggPath));
            ok = false;
            continue;
        }
        if (!rawFolder.isEmpty()) {
            QFile raw(QDir(rawFolder).filePath(QFileInfo(midiPath).completeBaseName() + QStringLiteral(".raw")));
            const auto bytes = qsizetype(rendering->samples.size() * sizeof(std::int16_t));
            ok = raw.open(QIODevice::WriteOnly)
                 && raw.write(reinterpret_cast<const char*>(rendering->samples.data()), bytes) == bytes && ok;
        }
        const double seconds = double(rendering->frames()) / rate;
        std::printf("%-16s %6.1f s (pass %6.1f s)  %5lld KB  %5.1f kbit/s  %s\n", qPrintable(QFileInfo(oggPath).fileName()),
                    seconds, double(rendering->passFrames) / rate, static_cast<long long>(ogg.size() / 1024),
                    double(ogg.size()) * 8 / seconds / 1000, changed ? "written" : "unchanged");
    }
    return ok ? 0 : 1;
}

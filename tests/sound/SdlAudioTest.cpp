// Sound through the real SDL2_mixer. SDL's disk driver writes whatever is played
// to a file, so the tests can look at the samples that really came out.

#include "WavSamples.h"
#include "AudioDevice.h"
#include "LaadGeluid.h"
#include "Muziek.h"
#include "SdlMediaPlayer.h"
#include "SdlSoundEffects.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstdlib>

using namespace kwolte;

namespace {

const AppPaths Shipped{QStringLiteral(KWOLTE_SOURCE_DIR "/data"), QStringLiteral(KWOLTE_SOURCE_DIR "/data")};
const AudioFormat Mono{44100, 1};

// Sends SDL's output to a file in a folder of its own; set before the device
// opens (SDL reads these when its audio starts).
struct DiskOutput {
    QTemporaryDir dir;
    QString file = dir.filePath("out.raw");

    DiskOutput()
    {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(file));
    }
    QByteArray samples() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// One track at 120 beats a minute: a note of 0.25 s, then quiet up to 1 s.
QByteArray tinyMidi()
{
    const QByteArray events = QByteArray::fromHex(
        "00ff510307a120"  // tempo: 500000 us a beat
        "00c000"          // piano
        "00b05b00"        // no reverb, no chorus: the note stops cleanly
        "00b05d00"
        "00904864"        // C5 on
        "8170804800"      // off after 240 ticks
        "8550b00764"      // a plain volume message marks the end of the second
        "00ff2f00");
    QByteArray midi = QByteArray::fromHex("4d546864000000060000000101e0") + "MTrk";
    char length[4];
    qToBigEndian<quint32>(quint32(events.size()), length);
    return midi + QByteArray(length, 4) + events;
}

QString writeTinyMidi(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("tiny.mid");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(tinyMidi());
    return path;
}

// Stretches of sound separated by quiet, in 16-bit mono samples.
int countBursts(const QByteArray& raw)
{
    const auto* s = reinterpret_cast<const qint16*>(raw.constData());
    const int n = raw.size() / 2;
    int loudest = 0;
    for (int i = 0; i < n; ++i)
        loudest = qMax(loudest, std::abs(int(s[i])));
    const int window = 441;  // 10 ms
    int bursts = 0;
    bool on = false;
    for (int i = 0; i + window <= n; i += window) {
        int peak = 0;
        for (int k = i; k < i + window; ++k)
            peak = qMax(peak, std::abs(int(s[k])));
        if (!on && peak > loudest / 4) {
            on = true;
            ++bursts;
        } else if (on && peak < loudest / 40) {
            on = false;
        }
    }
    return bursts;
}

bool silent(const QByteArray& raw)
{
    return raw.count('\0') == raw.size();
}

} // namespace

class SdlAudioTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void effectComesOutWhole_data();
    void effectComesOutWhole();
    void unusableBufferIsSilent_data();
    void unusableBufferIsSilent();
    void tunePlaysAndStops();
    void tuneEndsByItself();
    void playCountRepeatsTheTune_data();
    void playCountRepeatsTheTune();
    void missingTuneIsSilent();
    void noDeviceMeansSilence();
    void shippedTunesPlay_data();
    void shippedTunesPlay();
    void soundFontFallsBack_data();
    void soundFontFallsBack();
};

void SdlAudioTest::effectComesOutWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("right") << "goed.wav";
    QTest::newRow("wrong") << "fout.wav";
}

void SdlAudioTest::effectComesOutWhole()
{
    QFETCH(QString, name);
    const QByteArray wav = laadGeluid(Shipped, name);
    const QByteArray pcm = wavSamples(wav);
    QVERIFY(pcm.size() > 4410 && pcm.size() < 2 * 44100);  // under a second
    DiskOutput out;
    {
        auto device = std::make_shared<AudioDevice>(Mono);
        SdlSoundEffects effects(device);
        QElapsedTimer clock;
        clock.start();
        effects.playSync(wav);
        // It returns only once the sound has been played.
        QVERIFY(clock.elapsed() >= pcm.size() / 2 * 1000 / 44100 - 50);
    }
    // A mono device of the file's own rate passes the samples through unchanged.
    QVERIFY(out.samples().contains(pcm));
}

void SdlAudioTest::unusableBufferIsSilent_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a sound") << QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24);
    QTest::newRow("cut off header") << laadGeluid(Shipped, "goed.wav").left(30);
}

void SdlAudioTest::unusableBufferIsSilent()
{
    QFETCH(QByteArray, buffer);
    DiskOutput out;
    {
        auto device = std::make_shared<AudioDevice>(Mono);
        SdlSoundEffects(device).playSync(buffer);
    }
    QVERIFY(silent(out.samples()));
}

void SdlAudioTest::tunePlaysAndStops()
{
    DiskOutput out;
    auto device = std::make_shared<AudioDevice>(Mono);
    SdlMediaPlayer player(device);
    const QString tiny = writeTinyMidi(out.dir);
    player.setFileName(tiny);

    player.play();
    QCOMPARE(player.playState(), MediaPlayer::Playing);
    // The same file again keeps the tune that plays.
    player.setFileName(tiny);
    QCOMPARE(player.playState(), MediaPlayer::Playing);
    player.stop();
    QCOMPARE(player.playState(), MediaPlayer::Stopped);
}

void SdlAudioTest::tuneEndsByItself()
{
    DiskOutput out;
    auto device = std::make_shared<AudioDevice>(Mono);
    SdlMediaPlayer player(device);
    player.setFileName(writeTinyMidi(out.dir));

    player.play();
    QCOMPARE(player.playState(), MediaPlayer::Playing);
    // FluidSynth reports the end a couple of seconds after the last note.
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), MediaPlayer::Stopped, 15000);
}

void SdlAudioTest::playCountRepeatsTheTune_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("once") << 1;
    QTest::newRow("three times") << 3;
}

void SdlAudioTest::playCountRepeatsTheTune()
{
    QFETCH(int, count);
    DiskOutput out;
    {
        auto device = std::make_shared<AudioDevice>(Mono);
        SdlMediaPlayer player(device);
        player.setFileName(writeTinyMidi(out.dir));
        player.setPlayCount(count);
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), MediaPlayer::Stopped, 20000);
    }
    QCOMPARE(countBursts(out.samples()), count);
}

void SdlAudioTest::missingTuneIsSilent()
{
    DiskOutput out;
    auto device = std::make_shared<AudioDevice>(Mono);
    SdlMediaPlayer player(device);
    const AppPaths nowhere{out.dir.path(), out.dir.filePath("no such folder")};

    muziek::startMuziek(player, nowhere);
    QCOMPARE(player.playState(), MediaPlayer::Stopped);
    player.setFileName(out.dir.filePath("missing.mid"));
    player.play();
    QCOMPARE(player.playState(), MediaPlayer::Stopped);
}

void SdlAudioTest::noDeviceMeansSilence()
{
    // A machine without a sound card: SDL's audio starts, opening the device fails.
    qputenv("SDL_AUDIODRIVER", "alsa");
    qputenv("AUDIODEV", "kwolte_no_such_card");
    QTemporaryDir dir;
    auto device = std::make_shared<AudioDevice>();
    SdlSoundEffects effects(device);
    SdlMediaPlayer player(device);

    effects.playSync(laadGeluid(Shipped, "goed.wav"));
    player.setFileName(writeTinyMidi(dir));
    player.play();

    QVERIFY(!device->isOpen());
    QCOMPARE(player.playState(), MediaPlayer::Stopped);
    qunsetenv("AUDIODEV");
}

void SdlAudioTest::shippedTunesPlay_data()
{
    QTest::addColumn<int>("number");
    for (int k = muziek::FirstTune; k <= muziek::LastTune; ++k)
        QTest::addRow("%s", qPrintable(muziek::tuneFile(k))) << k;
}

void SdlAudioTest::shippedTunesPlay()
{
    QFETCH(int, number);
    const QString path = muziek::tunePath(Shipped, number);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(14);
    QCOMPARE(head.left(4), QByteArray("MThd"));
    QCOMPARE(qFromBigEndian<quint16>(head.constData() + 8), quint16(1));  // format 1

    qputenv("SDL_AUDIODRIVER", "dummy");
    auto device = std::make_shared<AudioDevice>();
    SdlMediaPlayer player(device);
    player.setFileName(path);
    QVERIFY(player.isLoaded());
    player.play();
    QCOMPARE(player.playState(), MediaPlayer::Playing);
}

void SdlAudioTest::soundFontFallsBack_data()
{
    QTest::addColumn<QStringList>("present");  // of "first", "second"
    QTest::addColumn<QString>("expected");
    QTest::newRow("the build's choice when it is there") << QStringList{"first", "second"} << "first";
    QTest::newRow("the fallback when the choice is missing") << QStringList{"second"} << "second";
    QTest::newRow("neither: the choice, so the failure names it") << QStringList{} << "first";
}

void SdlAudioTest::soundFontFallsBack()
{
    QFETCH(QStringList, present);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& name : present) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(AudioDevice::firstSoundFont({dir.filePath("first"), dir.filePath("second")}), dir.filePath(expected));
}

QTEST_GUILESS_MAIN(SdlAudioTest)
#include "SdlAudioTest.moc"

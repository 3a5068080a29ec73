// Sound through the real SDL2_mixer. SDL's disk driver writes whatever is played
// to a file, so the tests can look at the samples that really came out.

#include "WavSamples.h"
#include "AudioDevice.h"
#include "DiskAudioOutput.h"
#include "LaadGeluid.h"
#include "Muziek.h"
#include "SdlMediaPlayer.h"
#include "SdlSoundEffects.h"

#include <QDir>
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

// The left channel of 16-bit stereo samples.
QByteArray leftChannel(const QByteArray& stereo)
{
    QByteArray left;
    for (qsizetype i = 0; i + 4 <= stereo.size(); i += 4)
        left += stereo.mid(i, 2);
    return left;
}

QStringList recordingsIn(const QTemporaryDir& dir)
{
    return QDir(dir.filePath("tunes")).entryList(QDir::Files | QDir::Hidden);
}

// Plays a tune to its end on a stereo device, as fast as the disk driver
// goes, and returns what came out.
QByteArray playToTheEnd(const QString& tune, int count, const QString& recordings)
{
    DiskAudioOutput out;
    qputenv("SDL_DISKAUDIODELAY", "0");
    const auto restore = qScopeGuard([] { qunsetenv("SDL_DISKAUDIODELAY"); });
    {
        auto device = std::make_shared<AudioDevice>(AudioFormat{44100, 2});
        SdlMediaPlayer player(device, recordings);
        player.setFileName(tune);
        player.setPlayCount(count);
        player.play();
        if (player.playState() != MediaPlayer::Playing)
            return {};
        QElapsedTimer clock;
        clock.start();
        while (player.playState() == MediaPlayer::Playing && clock.elapsed() < 30000)
            QTest::qWait(20);
    }
    return out.samples();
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
    void repeatsComeFromTheRecording_data();
    void repeatsComeFromTheRecording();
    void tuneHeardBeforePlaysItsRecording();
    void stoppedTuneLeavesNoRecording();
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
    DiskAudioOutput out;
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
    DiskAudioOutput out;
    {
        auto device = std::make_shared<AudioDevice>(Mono);
        SdlSoundEffects(device).playSync(buffer);
    }
    QVERIFY(silent(out.samples()));
}

void SdlAudioTest::tunePlaysAndStops()
{
    DiskAudioOutput out;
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
    DiskAudioOutput out;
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
    DiskAudioOutput out;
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

void SdlAudioTest::repeatsComeFromTheRecording_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("heardBefore");
    QTest::newRow("once, first time") << 1 << false;
    QTest::newRow("three times, first time") << 3 << false;
    QTest::newRow("once, heard before") << 1 << true;
    QTest::newRow("three times, heard before") << 3 << true;
}

// The first pass is recorded as it plays and the repeats come from the
// recording: as many passes as asked, each the first one again.
void SdlAudioTest::repeatsComeFromTheRecording()
{
    QFETCH(int, count);
    QFETCH(bool, heardBefore);
    QTemporaryDir dir;
    const QString tune = writeTinyMidi(dir);
    const QString recordings = dir.filePath("tunes");
    if (heardBefore)
        QVERIFY(!playToTheEnd(tune, 1, recordings).isEmpty());
    QCOMPARE(recordingsIn(dir).size(), heardBefore ? 1 : 0);

    const QByteArray out = playToTheEnd(tune, count, recordings);
    QCOMPARE(countBursts(leftChannel(out)), count);
    QCOMPARE(recordingsIn(dir).size(), 1);

    // Its first note is the one the synthesiser makes live, sample for sample.
    const QByteArray live = playToTheEnd(tune, count, QString());
    auto sound = [](const QByteArray& raw) {
        qsizetype first = 0;
        while (first + 4 <= raw.size() && raw.mid(first, 4) == QByteArray(4, '\0'))
            first += 4;
        qsizetype last = raw.size();
        while (last - 4 >= first && raw.mid(last - 4, 4) == QByteArray(4, '\0'))
            last -= 4;
        return raw.mid(first, last - first);
    };
    const QByteArray heard = sound(out), synthesised = sound(live);
    const qsizetype firstNote = 44100 / 2 * 4;
    QVERIFY(heard.size() > firstNote);
    QVERIFY(heard.left(firstNote) == synthesised.left(firstNote));
}

void SdlAudioTest::tuneHeardBeforePlaysItsRecording()
{
    QTemporaryDir dir;
    const QString tune = writeTinyMidi(dir);
    QVERIFY(!playToTheEnd(tune, 1, dir.filePath("tunes")).isEmpty());
    const QStringList kept = recordingsIn(dir);
    QCOMPARE(kept.size(), 1);

    // Samples of our own in place of the recorded ones: they are what plays.
    QFile file(QDir(dir.filePath("tunes")).filePath(kept.first()));
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 frames = (file.size() - tunerecording::HeaderBytes) / tunerecording::FrameBytes;
    QByteArray mark(int(frames) * tunerecording::FrameBytes, Qt::Uninitialized);
    auto* s = reinterpret_cast<qint16*>(mark.data());
    for (qint64 k = 0; k < frames; ++k)
        s[2 * k] = s[2 * k + 1] = qint16(1000 + k % 2000);
    QVERIFY(file.seek(tunerecording::HeaderBytes));
    QCOMPARE(file.write(mark), qint64(mark.size()));
    file.close();

    const QByteArray out = playToTheEnd(tune, 1, dir.filePath("tunes"));
    QVERIFY(out.contains(mark));
}

void SdlAudioTest::stoppedTuneLeavesNoRecording()
{
    DiskAudioOutput out;
    auto device = std::make_shared<AudioDevice>(AudioFormat{44100, 2});
    SdlMediaPlayer player(device, out.dir.filePath("tunes"));
    player.setFileName(writeTinyMidi(out.dir));
    player.play();
    QCOMPARE(player.playState(), MediaPlayer::Playing);
    QTest::qWait(200);
    player.stop();
    QVERIFY(recordingsIn(out.dir).isEmpty());
    // Nor does a tune that gives way to another.
    player.play();
    QTest::qWait(200);
    player.setFileName(QStringLiteral(KWOLTE_SOURCE_DIR "/data/Geluid/cooleys.mid"));
    QVERIFY(recordingsIn(out.dir).isEmpty());
}

void SdlAudioTest::missingTuneIsSilent()
{
    DiskAudioOutput out;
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

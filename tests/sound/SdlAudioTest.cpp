// Sound through the real SDL2_mixer. SDL's disk driver writes whatever is played
// to a file, so the tests can look at the samples that really came out.

#include "WavSamples.h"
#include "AudioDevice.h"
#include "DiskAudioOutput.h"
#include "LaadGeluid.h"
#include "Muziek.h"
#include "SdlMediaPlayer.h"
#include "SdlSoundEffects.h"
#include "TuneRendering.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <cstdlib>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kwolte;

namespace {

const AppPaths Shipped{QStringLiteral(KWOLTE_SOURCE_DIR "/data"), QStringLiteral(KWOLTE_SOURCE_DIR "/data")};
const AudioFormat Mono{44100, 1};

// One track at 120 beats a minute: a note of 0.25 s, then quiet up to 1 s.
// tests/sound/fixtures holds it as tiny.mid, with tiny.ogg, its rendering
// (`tunerender tests/sound/fixtures/tiny.mid`).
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

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray fixture(const char* name)
{
    return readAll(QStringLiteral(KWOLTE_SOURCE_DIR "/tests/sound/fixtures/") + QLatin1String(name));
}

// The tiny tune in the folder, with its rendering beside it when asked.
QString writeTinyMidi(const QTemporaryDir& dir, bool rendered = false)
{
    const QString path = dir.filePath("tiny.mid");
    writeFile(path, tinyMidi());
    if (rendered)
        writeFile(dir.filePath("tiny.ogg"), fixture("tiny.ogg"));
    return path;
}

// A soundfont that is not there: only a rendering can sound.
const QString NoSoundFont = QStringLiteral("/nonexistent/kwolte-test.sf2");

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

// The samples from the first to the last that is not silent (16-bit stereo).
QByteArray sound(const QByteArray& raw)
{
    qsizetype first = 0;
    while (first + 4 <= raw.size() && raw.mid(first, 4) == QByteArray(4, '\0'))
        first += 4;
    qsizetype last = raw.size();
    while (last - 4 >= first && raw.mid(last - 4, 4) == QByteArray(4, '\0'))
        last -= 4;
    return raw.mid(first, last - first);
}

// Plays a tune to its end on a stereo device, as fast as the disk driver
// goes, and returns what came out; nothing when it did not start.
QByteArray playToTheEnd(const QString& tune, int count, const QString& soundFont = AudioDevice::defaultSoundFont())
{
    DiskAudioOutput out(true);
    {
        auto device = std::make_shared<AudioDevice>(AudioFormat{44100, 2}, soundFont);
        SdlMediaPlayer player(device);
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

// Waits without running the event loop, so the device's idle timer ticks
// only when the test ticks it.
template <class Done>
bool waitWithoutEvents(Done done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

bool silent(const QByteArray& raw)
{
    return raw.count('\0') == raw.size();
}

// Tells when a file is opened, by anyone.
class OpenWatch {
public:
    explicit OpenWatch(const QString& path)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch() { ::close(m_fd); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    bool watching() const { return m_fd >= 0; }
    // Whether it was opened since the last call.
    bool opened()
    {
        char events[4096];
        bool any = false;
        while (::read(m_fd, events, sizeof events) > 0)
            any = true;
        return any;
    }

private:
    int m_fd;
};

} // namespace

class SdlAudioTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void effectComesOutWhole_data();
    void effectComesOutWhole();
    void unusableBufferIsSilent_data();
    void unusableBufferIsSilent();
    void fixtureIsTheTinyTune();
    void tunePlaysAndStops_data();
    void tunePlaysAndStops();
    void tuneEndsByItself_data();
    void tuneEndsByItself();
    void playCountRepeatsTheTune_data();
    void playCountRepeatsTheTune();
    void repeatsOfARenderingAreItsPassAgain();
    void renderingPlaysOnlyForItsOwnTune_data();
    void renderingPlaysOnlyForItsOwnTune();
    void withoutItsRenderingTheTuneIsSynthesised();
    void shippedTunesReadNoSoundFont();
    void missingTuneIsSilent();
    void noDeviceMeansSilence();
    void shippedTunesPlay_data();
    void shippedTunesPlay();
    void soundFontFallsBack_data();
    void soundFontFallsBack();
    void deviceClosesOnceAllIsQuiet_data();
    void deviceClosesOnceAllIsQuiet();
    void playingTuneKeepsTheDeviceOpen_data();
    void playingTuneKeepsTheDeviceOpen();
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

void SdlAudioTest::fixtureIsTheTinyTune()
{
    QCOMPARE(fixture("tiny.mid"), tinyMidi());
    QBuffer ogg;
    ogg.setData(fixture("tiny.ogg"));
    QVERIFY(ogg.open(QIODevice::ReadOnly));
    QVERIFY(tunerendering::isRenderingOf(ogg, tinyMidi()));
}

void SdlAudioTest::tunePlaysAndStops_data()
{
    QTest::addColumn<bool>("rendered");
    QTest::newRow("synthesised") << false;
    QTest::newRow("from its rendering") << true;
}

void SdlAudioTest::tunePlaysAndStops()
{
    QFETCH(bool, rendered);
    DiskAudioOutput out;
    auto device = std::make_shared<AudioDevice>(Mono);
    SdlMediaPlayer player(device);
    const QString tiny = writeTinyMidi(out.dir, rendered);
    player.setFileName(tiny);

    player.play();
    QCOMPARE(player.playState(), MediaPlayer::Playing);
    // The same file again keeps the tune that plays.
    player.setFileName(tiny);
    QCOMPARE(player.playState(), MediaPlayer::Playing);
    player.stop();
    QCOMPARE(player.playState(), MediaPlayer::Stopped);
    player.play();
    QCOMPARE(player.playState(), MediaPlayer::Playing);
    // Another file stops it.
    player.setFileName(out.dir.filePath("missing.mid"));
    QCOMPARE(player.playState(), MediaPlayer::Stopped);
}

void SdlAudioTest::tuneEndsByItself_data()
{
    tunePlaysAndStops_data();
}

void SdlAudioTest::tuneEndsByItself()
{
    QFETCH(bool, rendered);
    DiskAudioOutput out;
    auto device = std::make_shared<AudioDevice>(Mono);
    SdlMediaPlayer player(device);
    player.setFileName(writeTinyMidi(out.dir, rendered));

    player.play();
    QCOMPARE(player.playState(), MediaPlayer::Playing);
    // FluidSynth reports the end a couple of seconds after the last note; the
    // rendering holds those seconds too.
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), MediaPlayer::Stopped, 15000);
}

void SdlAudioTest::playCountRepeatsTheTune_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("rendered");
    QTest::newRow("once, synthesised") << 1 << false;
    QTest::newRow("three times, synthesised") << 3 << false;
    QTest::newRow("once, from its rendering") << 1 << true;
    QTest::newRow("three times, from its rendering") << 3 << true;
}

void SdlAudioTest::playCountRepeatsTheTune()
{
    QFETCH(int, count);
    QFETCH(bool, rendered);
    DiskAudioOutput out;
    {
        auto device = std::make_shared<AudioDevice>(Mono);
        SdlMediaPlayer player(device);
        player.setFileName(writeTinyMidi(out.dir, rendered));
        player.setPlayCount(count);
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), MediaPlayer::Stopped, 20000);
    }
    QCOMPARE(countBursts(out.samples()), count);
}

// A repeat starts the rendering again where FluidSynth would have started the
// file again (its LOOPEND), and sounds like the first pass, sample for sample.
void SdlAudioTest::repeatsOfARenderingAreItsPassAgain()
{
    QTemporaryDir dir;
    const QByteArray out = sound(playToTheEnd(writeTinyMidi(dir, true), 3, NoSoundFont));
    QBuffer ogg;
    ogg.setData(fixture("tiny.ogg"));
    QVERIFY(ogg.open(QIODevice::ReadOnly));
    const auto comments = tunerendering::comments(ogg);
    QVERIFY(comments);
    const qsizetype pass = tunerendering::field(*comments, tunerendering::LoopEndField).toLongLong() * 4;
    QVERIFY(pass > 0);
    QVERIFY(out.size() > 3 * pass);
    // The sound begins a few frames into the pass: all but its last 1024
    // frames are held side by side.
    const qsizetype compared = pass - 1024 * 4;
    QVERIFY(out.left(compared) == out.mid(pass, compared));
    QVERIFY(out.left(compared) == out.mid(2 * pass, compared));
    // The last pass plays on past that place, through the echo the rendering holds.
    QVERIFY(!silent(out.mid(3 * pass)));
}

void SdlAudioTest::renderingPlaysOnlyForItsOwnTune_data()
{
    QTest::addColumn<QString>("beside");  // what lies beside the tune as its rendering
    QTest::addColumn<bool>("changedTune");
    QTest::addColumn<bool>("heard");
    QTest::newRow("its own rendering") << "rendering" << false << true;
    QTest::newRow("none") << "" << false << false;
    QTest::newRow("the rendering of another tune") << "another" << false << false;
    QTest::newRow("its rendering, one byte changed") << "damaged" << false << false;
    QTest::newRow("its rendering, cut short") << "cut" << false << false;
    QTest::newRow("a FIFO") << "fifo" << false << false;
    QTest::newRow("its rendering, but the tune changed since") << "rendering" << true << false;
}

// Without a soundfont nothing can be synthesised: what is heard comes from
// the rendering, and only a rendering made from this very tune is played.
void SdlAudioTest::renderingPlaysOnlyForItsOwnTune()
{
    QFETCH(QString, beside);
    QFETCH(bool, changedTune);
    QFETCH(bool, heard);
    QTemporaryDir dir;
    const QString tune = dir.filePath("tiny.mid");
    QByteArray midi = tinyMidi();
    if (changedTune)
        midi.replace("\x90\x48\x64", "\x90\x48\x50");  // the note a little softer
    QVERIFY(writeFile(tune, midi));
    const QString ogg = dir.filePath("tiny.ogg");
    QByteArray rendering = fixture("tiny.ogg");
    if (beside == "rendering")
        QVERIFY(writeFile(ogg, rendering));
    if (beside == "another")
        QVERIFY(writeFile(ogg, readAll(Shipped.dataFile("Geluid", "cooleys.ogg"))));
    if (beside == "damaged") {
        rendering[rendering.size() / 2] = char(rendering[rendering.size() / 2] ^ 1);
        QVERIFY(writeFile(ogg, rendering));
    }
    if (beside == "cut")
        QVERIFY(writeFile(ogg, rendering.left(rendering.size() - 100)));
    if (beside == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(ogg).constData(), 0600), 0);

    const QByteArray out = playToTheEnd(tune, 1, NoSoundFont);
    QCOMPARE(!out.isEmpty() && !silent(out), heard);
}

// A tune whose rendering is not its own is synthesised, as if there were none.
void SdlAudioTest::withoutItsRenderingTheTuneIsSynthesised()
{
    QTemporaryDir dir;
    const QString tune = writeTinyMidi(dir);
    const QByteArray synthesised = sound(playToTheEnd(tune, 1));
    QVERIFY(!synthesised.isEmpty());
    QVERIFY(writeFile(dir.filePath("tiny.ogg"), readAll(Shipped.dataFile("Geluid", "cooleys.ogg"))));
    QVERIFY(sound(playToTheEnd(tune, 1)) == synthesised);
}

// The shipped tunes, started and chosen as the game does, never open the
// soundfont; a tune without its rendering does.
void SdlAudioTest::shippedTunesReadNoSoundFont()
{
    QTemporaryDir dir;
    const QString font = dir.filePath("font.sf2");
    QVERIFY(QFile::copy(AudioDevice::defaultSoundFont(), font));
    OpenWatch watch(font);
    QVERIFY(watch.watching());
    QVERIFY(!watch.opened());

    qputenv("SDL_AUDIODRIVER", "dummy");
    auto device = std::make_shared<AudioDevice>(AudioFormat{}, font);
    SdlMediaPlayer player(device);
    muziek::startMuziek(player, Shipped);
    QCOMPARE(player.playState(), MediaPlayer::Playing);
    for (int k = muziek::FirstTune; k <= muziek::LastTune; ++k) {
        muziek::kiesMuziek(player, Shipped, QString::number(k));
        QCOMPARE(player.playState(), MediaPlayer::Playing);
    }
    QVERIFY(!watch.opened());

    player.setFileName(writeTinyMidi(dir));
    player.play();
    QCOMPARE(player.playState(), MediaPlayer::Playing);
    QVERIFY(watch.opened());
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

void SdlAudioTest::deviceClosesOnceAllIsQuiet_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("after an effect") << "effect";
    QTest::newRow("after a tune from its rendering") << "rendering";
    QTest::newRow("after a synthesised tune") << "synthesised";
}

// An open device streams silence to the sound server: it closes a second or
// two after the last sound, and the next sound opens it again and is heard.
void SdlAudioTest::deviceClosesOnceAllIsQuiet()
{
    QFETCH(QString, what);
    const QByteArray wav = laadGeluid(Shipped, "goed.wav");
    const QByteArray pcm = wavSamples(wav);
    DiskAudioOutput out;
    {
        auto device = std::make_shared<AudioDevice>(Mono);
        SdlSoundEffects effects(device);
        SdlMediaPlayer player(device);
        if (what == "effect") {
            effects.playSync(wav);
        } else {
            player.setFileName(writeTinyMidi(out.dir, what == "rendering"));
            player.play();
            QCOMPARE(player.playState(), MediaPlayer::Playing);
            QVERIFY(waitWithoutEvents([&] { return player.playState() == MediaPlayer::Stopped; }, 15000));
        }
        QVERIFY(device->isOpen());
        // One quiet look may fall in a short pause between two sounds.
        for (int tick = 1; tick < AudioDevice::QuietTicks; ++tick) {
            device->idleTick();
            QVERIFY(device->isOpen());
        }
        device->idleTick();
        QVERIFY(!device->isOpen());
        QCOMPARE(device->openings(), 1);

        effects.playSync(wav);
        QCOMPARE(device->openings(), 2);
    }
    // The sound after the closing came out whole.
    QVERIFY(out.samples().contains(pcm));
}

void SdlAudioTest::playingTuneKeepsTheDeviceOpen_data()
{
    tunePlaysAndStops_data();
}

// A tune repeated keeps the device open from its start to its end; chosen
// without being played (the music off) it does not open it. Played again
// after the device closed, its decoder is made again for the new opening.
void SdlAudioTest::playingTuneKeepsTheDeviceOpen()
{
    QFETCH(bool, rendered);
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir dir;
    auto device = std::make_shared<AudioDevice>(Mono);
    SdlMediaPlayer player(device);
    player.setFileName(writeTinyMidi(dir, rendered));
    player.setPlayCount(3);
    QVERIFY(player.isLoaded());
    QCOMPARE(player.playState(), MediaPlayer::Stopped);
    QVERIFY(!device->isOpen());
    QCOMPARE(device->openings(), 0);

    for (int opening = 1; opening <= 2; ++opening) {
        player.play();
        QCOMPARE(player.playState(), MediaPlayer::Playing);
        QCOMPARE(device->openings(), opening);
        int ticks = 0;
        QVERIFY(waitWithoutEvents(
            [&] {
                if (player.playState() != MediaPlayer::Playing)
                    return true;
                device->idleTick();
                ++ticks;
                QThread::msleep(300);
                return !device->isOpen();
            },
            30000));
        QVERIFY(device->isOpen());
        QVERIFY2(ticks > 2 * AudioDevice::QuietTicks, qPrintable(QString::number(ticks)));
        for (int tick = 0; tick < AudioDevice::QuietTicks; ++tick)
            device->idleTick();
        QVERIFY(!device->isOpen());
        QCOMPARE(player.playState(), MediaPlayer::Stopped);
    }
}

QTEST_GUILESS_MAIN(SdlAudioTest)
#include "SdlAudioTest.moc"

// The right-answer sound really comes out of the sound card when a right
// answer is judged, and nothing when the sounds are switched off.
#include "AppFolder.h"
#include "AudioDevice.h"
#include "FakeDesktop.h"
#include "IntroWindow.h"
#include "LazyAudio.h"
#include "MainWindow.h"
#include "Program.h"
#include "RecordingHistory.h"
#include "RandomSource.h"
#include "Clicks.h"
#include "DiskAudioOutput.h"
#include "RecordingDialogs.h"
#include "RecordingSpeaker.h"
#include "SdlSoundEffects.h"
#include "WavSamples.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace kwolte;

namespace {

// A file that cannot be opened gives an empty array; the caller has to check the size to notice
// it.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Types the count of the grid now shown, so the answer is right whichever grid was drawn at
// random. Returns whether the check button could be clicked.
bool answerRight(MainWindow* main)
{
    QTest::keyClicks(main->control("txtAntwoord"), main->series().grid().count);
    return clickNamed(main, "cmdControleer");
}

} // namespace

class TestJudgedSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rightAnswerPlaysGoedWav();
    void withoutTheAudioModuleAllIsSilent();
    void audioModuleLoads();
};

// Plays two right answers through the whole program, the first with sounds on and the second with
// them off, and then searches the recorded output for the samples of goed.wav.
void TestJudgedSound::rightAnswerPlaysGoedWav()
{
    AppFolder folder;
    const QString shipped = QStringLiteral(KWOLTE_SOURCE_DIR "/data/Geluid/");
    QVERIFY(QFile::copy(shipped + "goed.wav", folder.path("Geluid/goed.wav")));
    QVERIFY(QFile::copy(shipped + "fout.wav", folder.path("Geluid/fout.wav")));
    // Stands outside the block below because its samples are read after the sounds and the device
    // are gone.
    DiskAudioOutput output;
    QDir::setCurrent(folder.path());
    {
        // Mono at the file's own rate, so the samples come out unchanged.
        auto device = std::make_shared<AudioDevice>(AudioFormat{44100, 1});
        SdlSoundEffects sounds(device);
        QVERIFY(device->ready());
        RecordingDialogs dialogs;
        FakeDesktop desktop;
        ClockRandom random;
        QTemporaryDir user;
        RecordingSpeaker speaker;
        RecordingHistory history;
        Program program({folder.paths(), dialogs, desktop, random, sounds, speaker,
                         [] { return std::make_unique<SilentPlayer>(); }, MakerAddresses::fromBuild(), user.path(),
                         history});
        program.start();
        // Calls the timer's handler directly instead of waiting for the intro to run its time.
        program.intro().window()->timer1Tick();
        MainWindow* main = program.main().window();
        QVERIFY(clickNamed(main, "imgInstellen"));
        QVERIFY(clickNamed(main, "cmdInstellen"));
        QVERIFY(clickNamed(main, "cmdStarten"));
        QVERIFY(answerRight(main));  // sounds on
        QVERIFY(clickNamed(main, "imgInstellen"));
        QVERIFY(clickNamed(main, "chkGeluid"));
        QVERIFY(answerRight(main));  // sounds off
        // Shows that the second answer was judged as well; otherwise its silence would prove
        // nothing.
        QCOMPARE(main->series().judged(), 2);
    }
    const QByteArray played = output.samples();
    const QByteArray goed = wavSamples(readAll(folder.path("Geluid/goed.wav")));
    // Guards the count below: an unreadable file would give an empty array, and searching for that
    // says nothing about the sound.
    QVERIFY(goed.size() > 10000);
    // Once for two right answers: the first was heard and the second was not. The unmixed mono
    // samples make this exact byte search possible.
    QCOMPARE(played.count(goed), 1);
}

// An empty folder holds no module to load, so there is no backend; playing must still return, and
// the player that is handed out stays Stopped even after play().
void TestJudgedSound::withoutTheAudioModuleAllIsSilent()
{
    QTemporaryDir empty;
    LazyAudio audio(empty.path());
    QVERIFY(!audio.backend());
    audio.playSync(QByteArray("RIFF"));
    auto player = audio.makePlayer();
    player->setFileName(QStringLiteral("nergens.mid"));
    player->play();
    QCOMPARE(player->playState(), MediaPlayer::Stopped);
}

void TestJudgedSound::audioModuleLoads()
{
    // SDL's dummy driver needs no sound card. It has to be chosen before the module is loaded and
    // opens the audio.
    qputenv("SDL_AUDIODRIVER", "dummy");
    LazyAudio audio(QStringLiteral(KWOLTE_APP_DIR));
    QVERIFY(audio.backend());
    auto player = audio.makePlayer();
    player->setFileName(QStringLiteral(KWOLTE_SOURCE_DIR "/data/Geluid/cooleys.mid"));
    player->play();
    QCOMPARE(player->playState(), MediaPlayer::Playing);
    player->stop();
    QCOMPARE(player->playState(), MediaPlayer::Stopped);
}

QTEST_MAIN(TestJudgedSound)
#include "tst_judged_sound.moc"

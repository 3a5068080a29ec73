// The game's voice through the real espeak-ng and SDL2_mixer. SDL's disk driver
// writes whatever is mixed to a file, so the tests look at the samples that
// really came out.

#include "AudioDevice.h"
#include "DiskAudioOutput.h"
#include "EffectsBeforeSpeech.h"
#include "EspeakSpeaker.h"
#include "EspeakVoice.h"
#include "LaadGeluid.h"
#include "SdlSoundEffects.h"
#include "SpokenTexts.h"
#include "WavSamples.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <SDL_mixer.h>

#include <cstdlib>

using namespace kwolte;

namespace {

const AppPaths Shipped{QStringLiteral(KWOLTE_SOURCE_DIR "/data"), QStringLiteral(KWOLTE_SOURCE_DIR "/data")};
const AudioFormat Mono{44100, 1};
const QString Short = QStringLiteral("Goed zo!");
const QString Long = QStringLiteral("Hoeveel keer zie je het cijfer zeven in de gele vakjes?");
constexpr int Waiting = 20000;  // ms; the machine may be busy, the disk driver plays in real time

// Seconds of clearly audible samples (speech has pauses; this counts only sound).
double audibleSeconds(const qint16* s, size_t n, int rate)
{
    size_t loud = 0;
    for (size_t i = 0; i < n; ++i)
        if (std::abs(int(s[i])) > 300)
            ++loud;
    return double(loud) / rate;
}

double audibleSeconds(const QByteArray& mono44100)
{
    return audibleSeconds(reinterpret_cast<const qint16*>(mono44100.constData()), size_t(mono44100.size() / 2),
                          44100);
}

double audibleSeconds(const QString& sentence)
{
    std::vector<qint16> samples;
    if (!EspeakVoice::synthesise(SpokenTexts::forEspeak(sentence), samples))
        return -1;
    return audibleSeconds(samples.data(), samples.size(), EspeakVoice::sampleRate());
}

bool speechChannelPlaying()
{
    return Mix_Playing(AudioDevice::SpeechChannel) != 0;
}

} // namespace

class SpeechTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void symbolIsSaidByItsName_data();
    void symbolIsSaidByItsName();
    void sentenceComesOut_data();
    void sentenceComesOut();
    void nextSentenceCutsTheOneBefore();
    void endIsToldWhenTheSentenceHasBeenHeard();
    void queuedSentenceWaitsForTheOneBefore();
    void stopBeforeItIsReadyLeavesSilence();
    void effectIsNeverMixedWithSpeech_data();
    void effectIsNeverMixedWithSpeech();
    void noDeviceMeansNoSpeech();
    void deviceStaysOpenUntilTheSentenceIsHeard();
};

void SpeechTest::initTestCase()
{
    QVERIFY2(EspeakVoice::ready(), "espeak-ng with its Dutch voice (espeak-ng-data) is needed");
    QCOMPARE(EspeakVoice::sampleRate(), 22050);
}

// What the child hears for the symbol of the question, in espeak-ng's phoneme
// codes: the stressed name of the letter or digit, as Dutch speakers say it.
void SpeechTest::symbolIsSaidByItsName_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("heard");
    const char* const digits[] = {"'e:n", "tv#'e:", "dr'i", "v'ir", "v'EIf", "z'Es", "z'e:v@n", "'Axt", "n'e:Q@n"};
    for (int d = 1; d <= 9; ++d)
        QTest::addRow("digit %d", d) << QString::number(d) << QStringLiteral("s'EIf@r ") + digits[d - 1];
    const struct {
        const char* letter;
        const char* name;
    } letters[] = {
        {"a", "'a:"},  {"b", "b'e:"}, {"d", "d'e:"}, {"e", "'e:"},  {"f", "'Ef"},  {"g", "Q'e:"}, {"h", "h'a:"},
        {"i", "'i:"},  {"k", "k'a:"}, {"l", "'El"},  {"m", "'Em"},  {"n", "'En"},  {"o", "'o:"},  {"p", "p'e:"},
        {"r", "'Er"},  {"s", "'Es"},  {"t", "t'e:"}, {"u", "'y"},   {"v", "f'e:"}, {"w", "v'e:"}, {"z", "z'Et"},
    };
    for (const auto& l : letters)
        QTest::addRow("letter %s", l.letter) << QString::fromLatin1(l.letter) << QStringLiteral("l'Et@r ") + l.name;
}

void SpeechTest::symbolIsSaidByItsName()
{
    QFETCH(QString, symbol);
    QFETCH(QString, heard);
    const QString phonemes = EspeakVoice::phonemes(SpokenTexts::forEspeak(SpokenTexts::question(symbol)));
    // The word before the name, then the name, stressed, perhaps after a
    // glottal stop ("_!"), and nothing more of the same word.
    const QString word = QRegularExpression::escape(heard.section(QLatin1Char(' '), 0, 0));
    const QString name = QRegularExpression::escape(heard.section(QLatin1Char(' '), 1));
    const QRegularExpression said(word + QStringLiteral(" (_!)?") + name + QStringLiteral("(?=[_ ]|$)"));
    QVERIFY2(said.match(phonemes).hasMatch(), qPrintable(phonemes));
    // "gele" with its long e, not "g'le".
    QVERIFY2(phonemes.contains(QStringLiteral("Q'e:l@")), qPrintable(phonemes));
}

void SpeechTest::sentenceComesOut_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::newRow("right verdict") << SpokenTexts::right();
    QTest::newRow("wrong verdict") << SpokenTexts::wrong(1);
}

void SpeechTest::sentenceComesOut()
{
    QFETCH(QString, sentence);
    const double expected = audibleSeconds(sentence);
    QVERIFY(expected > 0.2);
    DiskAudioOutput out;
    {
        auto device = std::make_shared<AudioDevice>(Mono);
        EspeakSpeaker speaker(device);
        speaker.say(sentence);
        QVERIFY(speaker.busy());
        QTRY_VERIFY_WITH_TIMEOUT(!speaker.busy(), Waiting);
        QTest::qWait(device->bufferMs());  // the last buffer on its way out
    }
    // The whole sentence came out: as much sound as espeak-ng made.
    const double heard = audibleSeconds(out.samples());
    QVERIFY2(heard > expected * 0.9 && heard < expected * 1.1,
             qPrintable(QStringLiteral("heard %1 s of %2 s").arg(heard).arg(expected)));
}

void SpeechTest::nextSentenceCutsTheOneBefore()
{
    const double longSeconds = audibleSeconds(Long);
    const double shortSeconds = audibleSeconds(Short);
    QVERIFY(longSeconds > 3 * shortSeconds);
    DiskAudioOutput out;
    {
        auto device = std::make_shared<AudioDevice>(Mono);
        EspeakSpeaker speaker(device);
        speaker.say(Long);
        QTRY_VERIFY_WITH_TIMEOUT(speechChannelPlaying(), Waiting);
        speaker.say(Short);
        QTRY_VERIFY_WITH_TIMEOUT(!speaker.busy(), Waiting);
        QTest::qWait(device->bufferMs());
    }
    // The short sentence whole, of the long one at most a moment.
    const double heard = audibleSeconds(out.samples());
    QVERIFY2(heard > shortSeconds * 0.9 && heard < shortSeconds + longSeconds / 2,
             qPrintable(QStringLiteral("heard %1 s").arg(heard)));
}

// What waits for the question (the clock) starts once the child has heard it
// whole, not when it was handed over.
void SpeechTest::endIsToldWhenTheSentenceHasBeenHeard()
{
    const double expected = audibleSeconds(Long);
    DiskAudioOutput out;
    {
        auto device = std::make_shared<AudioDevice>(Mono);
        EspeakSpeaker speaker(device);
        int told = 0;
        double heardWhenTold = -1;
        speaker.say(Long, [&] {
            ++told;
            heardWhenTold = audibleSeconds(out.samples());
        });
        QCOMPARE(told, 0);
        QTRY_COMPARE_WITH_TIMEOUT(told, 1, Waiting);
        QVERIFY2(heardWhenTold > expected * 0.9,
                 qPrintable(QStringLiteral("told after %1 s of %2 s").arg(heardWhenTold).arg(expected)));
        QVERIFY(!speaker.busy());
        QTest::qWait(200);
        QCOMPARE(told, 1);
    }
}

// The next question after a verdict: both are said whole, one after the other.
void SpeechTest::queuedSentenceWaitsForTheOneBefore()
{
    const double expected = audibleSeconds(Short) + audibleSeconds(Long);
    DiskAudioOutput out;
    {
        auto device = std::make_shared<AudioDevice>(Mono);
        EspeakSpeaker speaker(device);
        QStringList told;
        speaker.say(Short, [&] { told << "verdict"; });
        speaker.sayNext(Long, [&] { told << "question"; });
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, Waiting);
        QCOMPARE(told, QStringList({"verdict", "question"}));
        QVERIFY(!speaker.busy());
    }
    const double heard = audibleSeconds(out.samples());
    QVERIFY2(heard > expected * 0.9 && heard < expected * 1.1,
             qPrintable(QStringLiteral("heard %1 s of %2 s").arg(heard).arg(expected)));
}

void SpeechTest::stopBeforeItIsReadyLeavesSilence()
{
    DiskAudioOutput out;
    {
        auto device = std::make_shared<AudioDevice>(Mono);
        EspeakSpeaker speaker(device);
        int told = 0;
        speaker.say(Long, [&] { ++told; });
        speaker.sayNext(Short, [&] { ++told; });
        speaker.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!speaker.busy(), Waiting);
        QVERIFY(!speechChannelPlaying());
        QTRY_COMPARE(told, 2);  // cut off is over too
    }
    QCOMPARE(audibleSeconds(out.samples()), 0.0);
}

void SpeechTest::effectIsNeverMixedWithSpeech_data()
{
    QTest::addColumn<bool>("alreadySpeaking");
    QTest::addColumn<bool>("anotherWaiting");
    QTest::newRow("sentence still being prepared") << false << false;
    QTest::newRow("sentence being said") << true << false;
    QTest::newRow("sentence being said, another waiting behind it") << true << true;
}

void SpeechTest::effectIsNeverMixedWithSpeech()
{
    QFETCH(bool, alreadySpeaking);
    QFETCH(bool, anotherWaiting);
    const QByteArray wav = laadGeluid(Shipped, QStringLiteral("goed.wav"));
    const QByteArray pcm = wavSamples(wav);
    QVERIFY(!pcm.isEmpty());
    DiskAudioOutput out;
    {
        auto device = std::make_shared<AudioDevice>(Mono);
        EspeakSpeaker speaker(device);
        SdlSoundEffects plain(device);
        EffectsBeforeSpeech effects(plain, speaker);
        speaker.say(Long);
        if (anotherWaiting)
            speaker.sayNext(Short);
        if (alreadySpeaking)
            QTRY_VERIFY_WITH_TIMEOUT(speechChannelPlaying(), Waiting);
        effects.playSync(wav);
        QVERIFY(!speechChannelPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!speaker.busy(), Waiting);
        QVERIFY(!speechChannelPlaying());  // nothing prepared during the sound started after it
    }
    // The effect's samples came out untouched: nothing was mixed into them.
    QVERIFY(out.samples().contains(pcm));
}

void SpeechTest::noDeviceMeansNoSpeech()
{
    qputenv("SDL_AUDIODRIVER", "alsa");
    qputenv("AUDIODEV", "kwolte_no_such_card");
    auto device = std::make_shared<AudioDevice>();
    {
        EspeakSpeaker speaker(device);
        int told = 0;
        speaker.say(Long, [&] { ++told; });
        QCOMPARE(told, 1);  // over before say() returns: nothing waits for silence
        speaker.sayNext(Long, [&] { ++told; });
        QCOMPARE(told, 2);
        QVERIFY(!speaker.busy());  // nothing is even synthesised
        speaker.stop();
    }
    QVERIFY(!device->isOpen());
    qunsetenv("AUDIODEV");
}

// The device is open from say() until the sentence has been heard, also while
// it is being prepared; it closes a second or two later, and the next
// sentence opens it again. The idle timer is ticked here, never by the event
// loop.
void SpeechTest::deviceStaysOpenUntilTheSentenceIsHeard()
{
    const double shortSeconds = audibleSeconds(Short);
    DiskAudioOutput out;
    {
        auto device = std::make_shared<AudioDevice>(Mono);
        EspeakSpeaker speaker(device);
        speaker.say(Long);
        QVERIFY(device->isOpen());
        int ticks = 0;
        QElapsedTimer clock;
        clock.start();
        while (speaker.busy() && clock.elapsed() < Waiting) {
            device->idleTick();
            ++ticks;
            QVERIFY(device->isOpen());
            QThread::msleep(200);
        }
        QVERIFY(!speaker.busy());
        QVERIFY2(ticks > 2 * AudioDevice::QuietTicks, qPrintable(QString::number(ticks)));
        QThread::msleep(device->bufferMs());  // the last buffer on its way out
        for (int tick = 0; tick < AudioDevice::QuietTicks; ++tick)
            device->idleTick();
        QVERIFY(!device->isOpen());

        speaker.say(Short);
        QVERIFY(device->isOpen());
        QCOMPARE(device->openings(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!speaker.busy(), Waiting);
        QTest::qWait(device->bufferMs());
    }
    // The sentence after the closing came out whole.
    const double heard = audibleSeconds(out.samples());
    QVERIFY2(heard > shortSeconds * 0.9, qPrintable(QStringLiteral("heard %1 s").arg(heard)));
}

QTEST_GUILESS_MAIN(SpeechTest)
#include "SpeechTest.moc"

// The speech services as the program uses them: the lazy speaker in front of
// the audio module, and effects cutting off speech.

#include "DiskAudioOutput.h"
#include "EffectsBeforeSpeech.h"
#include "LazyAudio.h"
#include "RecordingSpeaker.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kwolte;

namespace {

// Writes to the same list as the RecordingSpeaker in the test, so one comparison checks the order
// of calls across both. It holds only a reference, so the list must outlive it.
class RecordingEffects final : public SoundEffects {
public:
    explicit RecordingEffects(QStringList& log) : m_log(log) {}
    void playSync(const QByteArray& wav) override { m_log << "play " + QString::fromLatin1(wav); }

private:
    QStringList& m_log;
};

// True when every byte is zero. An empty array counts as silent too (0 == 0), so output that never
// received a sample passes as silence.
bool silent(const QByteArray& raw)
{
    return raw.count('\0') == raw.size();
}

} // namespace

class SpeechServicesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void effectCutsSpeechFirst_data();
    void effectCutsSpeechFirst();
    void moduleSpeaks_data();
    void moduleSpeaks();
    void missingModuleIsSilent();
};

void SpeechServicesTest::effectCutsSpeechFirst_data()
{
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("a sound: speech stops first") << QByteArray("goed") << QStringList{"stop speech", "play goed"};
    // An empty sound is still handed on, which logs the bare prefix "play ", but no "stop speech"
    // may come before it.
    QTest::newRow("no sound: speech goes on") << QByteArray() << QStringList{"play "};
}

void SpeechServicesTest::effectCutsSpeechFirst()
{
    QFETCH(QByteArray, wav);
    QFETCH(QStringList, calls);
    QStringList log;
    RecordingEffects plain(log);
    RecordingSpeaker speaker(&log);
    EffectsBeforeSpeech(plain, speaker).playSync(wav);
    QCOMPARE(log, calls);
}

void SpeechServicesTest::moduleSpeaks_data()
{
    QTest::addColumn<bool>("speech");
    QTest::newRow("speech on") << true;
    QTest::newRow("speech off") << false;
}

// Through the real audio module, as the program loads it.
void SpeechServicesTest::moduleSpeaks()
{
    QFETCH(bool, speech);
    DiskAudioOutput out;
    // Fetches the samples anew on each call, so the polling below sees sound that arrives while it
    // waits.
    auto output = [&out] { return out.samples(); };
    {
        // Declared before the speaker and so destroyed after it; both are gone before the final
        // look at the samples.
        LazyAudio audio(QStringLiteral(KWOLTE_APP_DIR));
        LazySpeaker speaker(audio, speech);
        int told = 0;
        speaker.say(QStringLiteral("Goed zo!"), [&] { ++told; });
        if (speech) {
            QVERIFY(audio.loadedBackend());
            QTRY_VERIFY_WITH_TIMEOUT(!silent(output()), 20000);
            QTRY_COMPARE_WITH_TIMEOUT(told, 1, 20000);  // once it has been said
        } else {
            QVERIFY(!audio.loadedBackend());  // speech off does not even load the module
            QCOMPARE(told, 1);                // and nothing waits for it
            speaker.sayNext(QStringLiteral("Goed zo!"), [&] { ++told; });
            QCOMPARE(told, 2);
        }
        speaker.stop();
    }
    // With speech on, silent() must be false; with speech off, true.
    QCOMPARE(silent(output()), !speech);
}

void SpeechServicesTest::missingModuleIsSilent()
{
    QTemporaryDir empty;
    LazyAudio audio(empty.path());
    // Speech is switched on here, so the silence comes from the empty directory and not from the
    // setting.
    LazySpeaker speaker(audio, true);
    int told = 0;
    speaker.say(QStringLiteral("Goed zo!"), [&] { ++told; });
    speaker.sayNext(QStringLiteral("Goed zo!"), [&] { ++told; });
    speaker.stop();
    QVERIFY(!audio.backend());
    // A plain compare, without running the event loop: both callbacks must already have run, once
    // each, and stop() may not repeat them.
    QCOMPARE(told, 2);  // nothing to wait for
}

QTEST_GUILESS_MAIN(SpeechServicesTest)
#include "SpeechServicesTest.moc"

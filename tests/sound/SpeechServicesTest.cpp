// The speech services as the program uses them: the --speech switch, the lazy
// speaker in front of the audio module, and effects cutting off speech.

#include "EffectsBeforeSpeech.h"
#include "LazyAudio.h"
#include "RecordingSpeaker.h"
#include "SpeechOption.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kwolte;

namespace {

class RecordingEffects final : public SoundEffects {
public:
    explicit RecordingEffects(QStringList& log) : m_log(log) {}
    void playSync(const QByteArray& wav) override { m_log << "play " + QString::fromLatin1(wav); }

private:
    QStringList& m_log;
};

bool silent(const QByteArray& raw)
{
    return raw.count('\0') == raw.size();
}

} // namespace

class SpeechServicesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void speechWanted_data();
    void speechWanted();
    void startSettingDecidesWhenNothingIsSaid();
    void speechArgument_data();
    void speechArgument();
    void environmentComplaint_data();
    void environmentComplaint();
    void effectCutsSpeechFirst_data();
    void effectCutsSpeechFirst();
    void moduleSpeaks_data();
    void moduleSpeaks();
    void missingModuleIsSilent();
};

void SpeechServicesTest::speechWanted_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<bool>("wanted");
    QTest::newRow("nothing said: speech") << "" << "" << true;
    QTest::newRow("--speech=off") << "off" << "" << false;
    QTest::newRow("KWOLTE_SPEECH=off") << "" << "off" << false;
    QTest::newRow("command line on beats environment off") << "on" << "off" << true;
    QTest::newRow("command line off beats environment on") << "off" << "on" << false;
    QTest::newRow("unknown value on the command line: environment decides") << "nee" << "off" << false;
    QTest::newRow("unknown values: speech") << "0" << "uit" << true;
    QTest::newRow("only on and off as written count") << "" << "OFF" << true;
    QTest::newRow("spaces around are another value") << "" << " off" << true;
}

void SpeechServicesTest::speechWanted()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, environment);
    QFETCH(bool, wanted);
    QCOMPARE(kwolte::speechWanted(commandLine, environment), wanted);
}

// A parent's start setting (the voice off) holds unless the command line or
// the environment says otherwise.
void SpeechServicesTest::startSettingDecidesWhenNothingIsSaid()
{
    QVERIFY(!kwolte::speechWanted("", "", false));
    QVERIFY(kwolte::speechWanted("on", "", false));
    QVERIFY(kwolte::speechWanted("", "on", false));
    QVERIFY(!kwolte::speechWanted("", "off", true));
}

void SpeechServicesTest::speechArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("value");
    QTest::newRow("none") << QStringList{"kwolte"} << "";
    QTest::newRow("--speech=off") << QStringList{"kwolte", "--speech=off"} << "off";
    QTest::newRow("the last one counts") << QStringList{"kwolte", "--speech=off", "--speech=on"} << "on";
    QTest::newRow("among others") << QStringList{"kwolte", "-platform", "xcb", "--speech=off"} << "off";
    QTest::newRow("--speech at the end without a value") << QStringList{"kwolte", "--speech"} << "";
    QTest::newRow("the program's own name is no option") << QStringList{"--speech=off"} << "";
    QTest::newRow("a longer option is another option") << QStringList{"kwolte", "--speechless=off"} << "";
    QTest::newRow("empty list") << QStringList{} << "";
}

void SpeechServicesTest::speechArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, value);
    QCOMPARE(kwolte::speechArgument(arguments), value);
}

void SpeechServicesTest::environmentComplaint_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<bool>("complaint");
    QTest::newRow("not set") << "" << false;
    QTest::newRow("on") << "on" << false;
    QTest::newRow("off") << "off" << false;
    QTest::newRow("Dutch") << "uit" << true;
    QTest::newRow("capitals") << "Off" << true;
    QTest::newRow("a number") << "0" << true;
}

void SpeechServicesTest::environmentComplaint()
{
    QFETCH(QString, environment);
    QFETCH(bool, complaint);
    const QString said = speechEnvironmentComplaint(environment);
    QCOMPARE(!said.isEmpty(), complaint);
    if (complaint)
        QVERIFY2(said.contains("KWOLTE_SPEECH") && said.contains("'" + environment + "'"), qPrintable(said));
}

void SpeechServicesTest::effectCutsSpeechFirst_data()
{
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("a sound: speech stops first") << QByteArray("goed") << QStringList{"stop speech", "play goed"};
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
    QTemporaryDir dir;
    const QString file = dir.filePath("out.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(file));
    auto output = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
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
    QCOMPARE(silent(output()), !speech);
}

void SpeechServicesTest::missingModuleIsSilent()
{
    QTemporaryDir empty;
    LazyAudio audio(empty.path());
    LazySpeaker speaker(audio, true);
    int told = 0;
    speaker.say(QStringLiteral("Goed zo!"), [&] { ++told; });
    speaker.sayNext(QStringLiteral("Goed zo!"), [&] { ++told; });
    speaker.stop();
    QVERIFY(!audio.backend());
    QCOMPARE(told, 2);  // nothing to wait for
}

QTEST_GUILESS_MAIN(SpeechServicesTest)
#include "SpeechServicesTest.moc"

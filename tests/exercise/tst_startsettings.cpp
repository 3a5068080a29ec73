#include "StartSettings.h"

#include <QtTest>

using namespace kwolte;

// kwolte.conf as a parent's window writes it, or as a hand leaves it.
class StartSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data();
    void read();
    void writtenIsRead();
    void unwritablePlaceSaysSo();
};

Q_DECLARE_METATYPE(StartSettings)

void StartSettingsTest::read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<StartSettings>("wanted");
    const StartSettings defaults;
    StartSettings letters50;
    letters50.game.symbols = Symbols::Letters;
    letters50.game.cells50 = true;
    StartSettings quiet;
    quiet.game.timed = false;
    quiet.game.sounds = false;
    quiet.music = false;
    quiet.voice = false;
    QTest::newRow("no file: the design's defaults") << QByteArray() << defaults;
    QTest::newRow("an empty file") << QByteArray("") << defaults;
    QTest::newRow("letters and 50 cells") << QByteArray("[start]\nsymbols=letters\ncells=50\n") << letters50;
    QTest::newRow("everything off")
        << QByteArray("[start]\ntimed=false\nsounds=false\nmusic=false\nvoice=false\n") << quiet;
    QTest::newRow("values it does not know: defaults")
        << QByteArray("[start]\ntimed=misschien\ncells=30\nsymbols=beide\nmusic=\n") << defaults;
    QTest::newRow("letter case and spaces") << QByteArray("[start]\nsymbols= Letters \ncells=50\n") << letters50;
    StartSettings noPad;
    noPad.pad = PadChoice::Off;
    StartSettings pad;
    pad.pad = PadChoice::On;
    QTest::newRow("the number pad kept away") << QByteArray("[start]\npad=off\n") << noPad;
    QTest::newRow("the number pad always, in capitals") << QByteArray("[start]\npad= ON\n") << pad;
    QTest::newRow("a number pad value it does not know") << QByteArray("[start]\npad=soms\n") << defaults;
    QTest::newRow("garbage") << QByteArray("\x01\x02[[[=\xff\n") << defaults;
}

void StartSettingsTest::read()
{
    QFETCH(QByteArray, file);
    QFETCH(StartSettings, wanted);
    QTemporaryDir tmp;
    const QString path = tmp.filePath("kwolte/kwolte.conf");
    if (!file.isNull()) {
        QVERIFY(QDir().mkpath(tmp.filePath("kwolte")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
    }
    QVERIFY(StartSettings::read(path) == wanted);
}

void StartSettingsTest::writtenIsRead()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("config/kwolte/kwolte.conf");  // the folders are made
    StartSettings s;
    s.game = {Symbols::Letters, true, false, true};
    s.voice = false;
    s.pad = PadChoice::Off;
    QVERIFY(s.write(path));
    QVERIFY(StartSettings::read(path) == s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[start]\ncells=50\nmusic=true\npad=off\nsounds=true\nsymbols=letters\ntimed=false\nvoice=false\n"));
}

void StartSettingsTest::unwritablePlaceSaysSo()
{
    QTemporaryDir tmp;
    QFile(tmp.filePath("config")).open(QIODevice::WriteOnly);  // a file where the folder should be
    QVERIFY(!StartSettings().write(tmp.filePath("config/kwolte/kwolte.conf")));
}

QTEST_GUILESS_MAIN(StartSettingsTest)
#include "tst_startsettings.moc"

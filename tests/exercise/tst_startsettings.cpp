/*
 * Tests how StartSettings reads and writes kwolte.conf, with real files in a temporary folder for
 * each test. plant() first puts something at the path: a plain file, a huge one, a FIFO, a folder
 * or a link. Reading then gives either the settings or, with one warning, the plain defaults;
 * writing has to replace what stood there. A value that is not known costs only its own key, while
 * a wrong kind of file, size or value type drops the file as a whole. The FIFOs and links need a
 * Unix-like system.
 */
#include "StartSettings.h"

#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kwolte;

namespace {

// What stands at kwolte.conf's name.
enum class Place { File, SparseFile, Fifo, LinkToFile, LinkToFifo, Folder };

const QByteArray Letters50 = "[start]\nsymbols=letters\ncells=50\n";

// Makes `place` at path, with bytes for a file's content (or the linked file's).
bool plant(Place place, const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    switch (place) {
    case Place::Fifo:
        // Opening a FIFO to read waits for a writer, and none comes here: code that simply opened
        // the path would hang the test instead of failing it.
        return ::mkfifo(name.constData(), 0644) == 0;
    case Place::Folder:
        return QDir().mkpath(path);
    case Place::LinkToFile:
        // Calls itself to make the target beside the path, with ".target" added to the name, and
        // links to it only when that worked.
        return plant(Place::File, path + QStringLiteral(".target"), bytes) &&
               QFile::link(path + QStringLiteral(".target"), path);
    case Place::LinkToFifo:
        return plant(Place::Fifo, path + QStringLiteral(".target"), bytes) &&
               QFile::link(path + QStringLiteral(".target"), path);
    case Place::File:
    case Place::SparseFile: {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
        // 2 GB that take no room on the disk: a hole after the settings.
        return place == Place::File || f.resize(qint64(2) << 30);
    }
    }
    // Each value of Place returns above; this line is for a value outside the enum.
    return false;
}

// A comment line that brings the file to `size` bytes.
QByteArray paddedTo(const QByteArray& text, qsizetype size)
{
    // The two bytes taken off are the semicolon and the newline. Letters50 has 33 bytes, so a size
    // of 65536 takes 65501 times x. The size must be at least two more than the text.
    return text + ';' + QByteArray(size - text.size() - 2, 'x') + '\n';
}

} // namespace

// kwolte.conf as a parent's window writes it, or as a hand leaves it.
class StartSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_data();
    void read();
    void aLinkedFileIsRead();
    void notWhatTheParentsWindowWrites_data();
    void notWhatTheParentsWindowWrites();
    void aClassThatCannotBeUsedIsIgnored_data();
    void aClassThatCannotBeUsedIsIgnored();
    void writtenIsRead();
    void writeReplacesWhatStoodThere_data();
    void writeReplacesWhatStoodThere();
    void unwritablePlaceSaysSo();
};

// Both types are used as test columns, which store their values through Qt's metatype system.
Q_DECLARE_METATYPE(StartSettings)
Q_DECLARE_METATYPE(Place)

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
    // A null array stands for no file at all, while the empty one in the next row makes a file of
    // 0 bytes; read() tells them apart with isNull().
    QTest::newRow("no file: the design's defaults") << QByteArray() << defaults;
    QTest::newRow("an empty file") << QByteArray("") << defaults;
    QTest::newRow("letters and 50 cells") << QByteArray("[start]\nsymbols=letters\ncells=50\n") << letters50;
    QTest::newRow("everything off")
        << QByteArray("[start]\ntimed=false\nsounds=false\nmusic=false\nvoice=false\n") << quiet;
    // Each unknown value falls back on its own, and without a warning, since read() fails on any.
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
    // What editors on other systems may leave behind: the mark before the first group must not
    // hide [start], nor the carriage returns become part of the values.
    QTest::newRow("a quoted value, CR LF, a byte-order mark")
        << QByteArray("\xEF\xBB\xBF[start]\r\nsymbols=\"letters\"\r\ncells=50\r\n") << letters50;
    // The other groups contradict [start] on purpose: if their keys were mixed in, digits or 25
    // cells would win.
    QTest::newRow("other groups and keys are passed over")
        << QByteArray("[General]\nsymbols=digits\n[start]\nsymbols=letters\ncells=50\nkleur=rood\n[later]\ncells=25\n")
        << letters50;
    // The limit itself is still allowed; one byte more is refused in
    // notWhatTheParentsWindowWrites().
    QTest::newRow("exactly as large as allowed") << paddedTo(Letters50, StartSettings::MaxFileBytes) << letters50;
    StartSettings inClass;
    inClass.classService = QStringLiteral("school-klas_1.b");
    inClass.className = QStringLiteral("Groep 2, de Egels");
    // The quotes are needed because of the comma: bare, it would split the name into a list, a
    // kind of value for which the whole file is ignored.
    QTest::newRow("a class: its service and its name as written")
        << QByteArray("[start]\n[klas]\nclass=\"Groep 2, de Egels\"\nservice=school-klas_1.b\n") << inClass;
}

// A class whose service could reach into libpq's connection string, or whose
// name the server would not take, is no class; the rest of the file counts.
void StartSettingsTest::aClassThatCannotBeUsedIsIgnored_data()
{
    QTest::addColumn<QByteArray>("klas");
    QTest::newRow("a service with a space") << QByteArray("service=klas host=elders\nclass=1A\n");
    QTest::newRow("a service with a quote") << QByteArray("service=\"klas'\"\nclass=1A\n");
    // The two belong together: with one of them missing, the other is dropped as well.
    QTest::newRow("a service without a class") << QByteArray("service=klas\n");
    QTest::newRow("a class without a service") << QByteArray("class=1A\n");
    QTest::newRow("a class name of 65 characters") << "service=klas\nclass=" + QByteArray(65, 'k') + "\n";
}

void StartSettingsTest::aClassThatCannotBeUsedIsIgnored()
{
    QFETCH(QByteArray, klas);
    QTemporaryDir tmp;
    const QString path = tmp.filePath("kwolte.conf");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[start]\nsymbols=letters\n[klas]\n" + klas);
    f.close();
    const StartSettings read = StartSettings::read(path);
    QVERIFY(!read.inAClass());
    // Both fields are emptied, even when only one was wrong, so no half a class is left behind.
    QVERIFY(read.classService.isEmpty() && read.className.isEmpty());
    QCOMPARE(read.game.symbols, Symbols::Letters);
}

void StartSettingsTest::read()
{
    QFETCH(QByteArray, file);
    QFETCH(StartSettings, wanted);
    QTemporaryDir tmp;
    const QString path = tmp.filePath("kwolte/kwolte.conf");
    // Without a file the folder is missing too, as on a first start.
    if (!file.isNull()) {
        QVERIFY(QDir().mkpath(tmp.filePath("kwolte")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
    }
    // Any message with text in it now fails the test, so this has to stand before the read it
    // watches.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QVERIFY(StartSettings::read(path) == wanted);
}

// Settings kept elsewhere and linked into place, as a dotfile manager does.
void StartSettingsTest::aLinkedFileIsRead()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("kwolte.conf");
    QVERIFY(plant(Place::LinkToFile, path, Letters50));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const StartSettings read = StartSettings::read(path);
    QCOMPARE(read.game.symbols, Symbols::Letters);
    QVERIFY(read.game.cells50);
}

// Each of these is ignored as a whole, with one line on standard error, and
// never read through: the game starts with the design's defaults.
void StartSettingsTest::notWhatTheParentsWindowWrites_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    // 2 << 30 is 2147483648. The settings at the start of the file are good, so only the size can
    // be the reason to refuse it.
    QTest::newRow("2 GB, sparse") << Place::SparseFile << Letters50 << QStringLiteral("het is 2147483648 bytes groot");
    QTest::newRow("one byte more than allowed")
        << Place::File << paddedTo(Letters50, StartSettings::MaxFileBytes + 1)
        << QStringLiteral("het is 65537 bytes groot");
    QTest::newRow("a FIFO") << Place::Fifo << QByteArray() << QStringLiteral("het is geen gewoon bestand");
    QTest::newRow("a folder") << Place::Folder << QByteArray() << QStringLiteral("het is geen gewoon bestand");
    QTest::newRow("a link to a FIFO") << Place::LinkToFifo << QByteArray() << QStringLiteral("het is geen gewoon bestand");
    // QSettings would decode these: a QDataStream that asks for gigabytes, a byte array, a list.
    QTest::newRow("an @Variant value")
        << Place::File << Letters50 + "voice=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\nQByteArray\\0\\x7f\\xff\\xff\\xf0)\n"
        << QStringLiteral("regel 4 houdt een waarde van een ander soort");
    // The value stands in front this time, on the second line, so a good remainder does not save
    // the file.
    QTest::newRow("an @ByteArray value") << Place::File << "[start]\npad=@ByteArray(on)\n" + Letters50
                                          << QStringLiteral("regel 2 houdt een waarde van een ander soort");
    QTest::newRow("a list") << Place::File << Letters50 + "timed=true, false\n"
                            << QStringLiteral("regel 4 houdt een waarde van een ander soort");
    QTest::newRow("a quoted list") << Place::File << Letters50 + "timed=\"true\", \"false\"\n"
                                   << QStringLiteral("regel 4 houdt een waarde van een ander soort");
    QTest::newRow("an @Variant in another group")
        << Place::File << Letters50 + "[General]\nx=@Variant(\\0\\0\\0\\x7f)\n"
        << QStringLiteral("regel 5 houdt een waarde van een ander soort");
}

void StartSettingsTest::notWhatTheParentsWindowWrites()
{
    QFETCH(Place, place);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QTemporaryDir tmp;
    const QString path = tmp.filePath("kwolte.conf");
    QVERIFY(plant(place, path, bytes));

    // The pattern is tied to the start but not to the end, so more text may follow the reason. The
    // path and the reason are escaped, as both can hold characters with a meaning in a pattern. If
    // the message does not come, the test fails.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^kwolte: de instellingen bij het starten in ") +
                                            QRegularExpression::escape(path) +
                                            QStringLiteral(" worden genegeerd: ") + QRegularExpression::escape(why)));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));  // that one line only
    // Compared with untouched defaults: although most of these files hold letters and 50 cells,
    // nothing of that may come through.
    QVERIFY(StartSettings::read(path) == StartSettings());
}

void StartSettingsTest::writtenIsRead()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("config/kwolte/kwolte.conf");  // the folders are made
    StartSettings s;
    // By position: symbols, cells50, timed, sounds. These and the two lines below differ from the
    // defaults in five places, so a key that is not written shows up on reading.
    s.game = {Symbols::Letters, true, false, true};
    s.voice = false;
    s.pad = PadChoice::Off;
    QVERIFY(s.write(path));
    QVERIFY(StartSettings::read(path) == s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // All seven keys are written, also those at their default, in alphabetical order; without a
    // class there is no [klas] group.
    QCOMPARE(f.readAll(), QByteArray("[start]\ncells=50\nmusic=true\npad=off\nsounds=true\nsymbols=letters\ntimed=false\nvoice=false\n"));
    f.close();

    // A class, and no password anywhere in the file.
    s.classService = QStringLiteral("klas-1a");
    s.className = QStringLiteral("1A, juf Els");
    // The same path once more, so the second write also has to replace the first.
    QVERIFY(s.write(path));
    QVERIFY(StartSettings::read(path) == s);
    // Opens by name again, so it sees the file as it is after the write; the close() above was
    // needed for that, as an open QFile cannot be opened twice.
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The name is written in quotes because of its comma, the service without them.
    QVERIFY(f.readAll().endsWith("voice=false\n[klas]\nclass=\"1A, juf Els\"\nservice=klas-1a\n"));
}

// The parents' window saves over whatever stood there without reading it; a
// link to a settings file stays a link, its file replaced whole.
void StartSettingsTest::writeReplacesWhatStoodThere_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("2 GB, sparse") << Place::SparseFile << Letters50;
    QTest::newRow("an @Variant value") << Place::File << QByteArray("[start]\nvoice=@Variant(\\0\\0\\0\\x7f)\n");
    QTest::newRow("a FIFO") << Place::Fifo << QByteArray();
    QTest::newRow("a link to a file") << Place::LinkToFile << Letters50;
    QTest::newRow("a link to a FIFO") << Place::LinkToFifo << QByteArray();
}

void StartSettingsTest::writeReplacesWhatStoodThere()
{
    QFETCH(Place, place);
    QFETCH(QByteArray, bytes);
    QTemporaryDir tmp;
    const QString path = tmp.filePath("kwolte.conf");
    QVERIFY(plant(place, path, bytes));

    StartSettings quiet;
    quiet.music = false;
    QVERIFY(quiet.write(path));
    // Only a link to a plain file survives. A link to a FIFO is itself replaced by a plain file,
    // as is a FIFO at the path.
    QCOMPARE(QFileInfo(path).isSymLink(), place == Place::LinkToFile);
    // isFile() follows links, so this holds for the surviving link as well.
    QVERIFY(QFileInfo(path).isFile());
    QVERIFY(StartSettings::read(path) == quiet);
    const QFileInfo target(path + QStringLiteral(".target"));
    if (place == Place::LinkToFile)
        QVERIFY(target.isFile() && !target.isSymLink());  // the linked file itself, replaced whole
    if (place == Place::LinkToFifo)
        QVERIFY(!target.isFile());  // never written through
    // The filter finds names that go on after ".conf", which includes the planted
    // kwolte.conf.target: hence 1 for both kinds of link and 0 otherwise. QDir::System is needed
    // to have a FIFO listed, QDir::Hidden for a leftover whose name starts with a dot.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).filter(".conf.").size(),
             place == Place::LinkToFile ? 1 : place == Place::LinkToFifo ? 1 : 0);  // no temporary file left
}

void StartSettingsTest::unwritablePlaceSaysSo()
{
    QTemporaryDir tmp;
    // The temporary QFile closes at the end of the statement and leaves an empty file called
    // config. A folder of that name cannot be made then, whatever rights the user has, so the test
    // also holds for root.
    QFile(tmp.filePath("config")).open(QIODevice::WriteOnly);  // a file where the folder should be
    QVERIFY(!StartSettings().write(tmp.filePath("config/kwolte/kwolte.conf")));
}

QTEST_GUILESS_MAIN(StartSettingsTest)
#include "tst_startsettings.moc"

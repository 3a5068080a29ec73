/*
 * Tests how the top ten goes to disk and comes back: the exact bytes, damaged or partial files,
 * the choice between the program's folder and the user's, saves that fail part-way, and what the
 * keeper writes after a check. Most tests make a fresh pair of folders, plant a file, run the
 * store or the file functions on it, and compare bytes or slot texts. Where it matters which slots
 * a read left alone, the table starts out filled with recognisable old entries. Settings of the
 * whole process, such as the data folder variable and the file size limit, are put back by the
 * test that changes them.
 */
#include "ScoreFile.h"
#include "ScoreKeeper.h"
#include "ScoreStore.h"
#include "ScoreTable.h"
#include "StartEnvironment.h"

#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <limits>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace kwolte;

namespace {

// How an unused slot is saved: empty name, score 0, level 0. A saved file has ten lines, so tests
// append this for the slots they did not fill.
const QByteArray EmptyLine = "\"\",0,0\r\n";

// Joins the fields as they are, without checking or escaping, so rows can also build broken
// records: score "vijf" gives "B",vijf,1.
QByteArray rec(const QByteArray& name, const QByteArray& score, const QByteArray& level)
{
    return '"' + name + "\"," + score + ',' + level + "\r\n";
}

// N1 has 29 points and N10 has 20, all at level 1. The order is already that of a top ten, and
// keeperFirstAnswer relies on the 20 in the last slot.
QByteArray tenRecords()
{
    QByteArray b;
    for (int i = 1; i <= 10; ++i)
        b += rec("N" + QByteArray::number(i), QByteArray::number(30 - i), "1");
    return b;
}

// Slot k holds "old<k>", 100 - k, 9: shows which slots a read left alone.
ScoreTable oldTable()
{
    ScoreTable t;
    for (int i = 1; i <= ScoreTable::Slots; ++i)
        t.set(i, QStringLiteral("old%1").arg(i), 100 - i, 9);
    return t;
}

// One text for a whole slot, such as "Zoë|2.5|1", so that a failed comparison of lists shows name,
// score and level together.
QString slotText(const ScoreTable& t, int i)
{
    return t.name(i) + u'|' + ScoreTable::numberText(t.score(i)) + u'|' + ScoreTable::numberText(t.level(i));
}

QStringList slotsOf(const ScoreTable& t)
{
    QStringList s;
    for (int i = 1; i <= ScoreTable::Slots; ++i)
        s << slotText(t, i);
    return s;
}

// The slots of oldTable() with the first ones replaced.
QStringList oldSlotsWith(const QStringList& first)
{
    QStringList s = slotsOf(oldTable());
    for (int i = 0; i < first.size(); ++i) {
        // An empty text keeps the old slot; the list may hold at most ten texts.
        if (!first[i].isEmpty())
            s[i] = first[i];
    }
    return s;
}

QStringList tenSlots()
{
    QStringList s;
    for (int i = 1; i <= 10; ++i)
        s << QStringLiteral("N%1|%2|1").arg(i).arg(30 - i);
    return s;
}

// Makes the parent folder if needed and replaces what the file held.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A marker instead of an empty array, so a missing file cannot pass for one that is expected
    // to be empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Permissions mean nothing to root; the only sure test is to try.
bool canCreateIn(const QString& folder)
{
    QFile probe(QDir(folder).filePath(QStringLiteral("probe.tmp")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    // Removed again, so the probe does not turn up among the files a test looks at.
    probe.remove();
    return true;
}

// A program folder and a user data folder side by side.
struct Folders {
    // Removes both folders and their contents when the Folders object goes, which only works if
    // their permissions allow it by then.
    QTemporaryDir tmp;
    QString app() const { return tmp.filePath(QStringLiteral("prog")); }
    QString user() const { return tmp.filePath(QStringLiteral("user")); }
    QString appFile() const { return tmp.filePath(QStringLiteral("prog/Data/scores1.dat")); }
    QString userFile() const { return tmp.filePath(QStringLiteral("user/scores1.dat")); }
    AppPaths paths() const { return {app(), app()}; }
    // Only the program folder is made. Its Data folder and the user folder do not exist yet, so a
    // first save has to create what it needs.
    Folders() { QDir().mkpath(app()); }
};

} // namespace

// QTest calls initTestCase before the other slots wherever it is declared, and each _data slot
// just before the test it feeds.
class ScoreFileTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void writtenFileReadsBackTheSame();
    void initTestCase();
    void exactBytes();
    void read_data();
    void read();
    void roundTrip_data();
    void roundTrip();
    void missingFolder();
    void fallback_data();
    void fallback();
    void defaultUserFolder();
    void oldUserFolder_data();
    void oldUserFolder();
    void leftovers_data();
    void leftovers();
    void oddFile_data();
    void oddFile();
    void numbers_data();
    void numbers();
    void interruptedSaveKeepsOldFile();
    void keeperFirstAnswer();
    void keeperFourRecords();
    void rewriteKeepsTheBytes_data();
    void rewriteKeepsTheBytes();
    void loadTellsMissingFromUnreadable_data();
    void loadTellsMissingFromUnreadable();
};

void ScoreFileTest::initTestCase()
{
    // Sends the standard locations to a separate test folder, so a store without a folder of its
    // own stays away from the player's real top ten.
    QStandardPaths::setTestModeEnabled(true);
}

void ScoreFileTest::exactBytes()
{
    Folders f;
    ScoreStore store(f.paths(), f.user());
    ScoreTable t;
    t.set(1, QStringLiteral("Ann"), 12, 1);
    t.set(2, QStringLiteral("Zoë"), 2.5, 2);
    QVERIFY(store.save(t));

    // The ë is the single byte EB of Windows-1252. A hex escape in C++ runs on as long as hex
    // digits follow; here the backslash of the closing quote ends it.
    QByteArray expected = "\"Ann\",12,1\r\n\"Zo\xEB\",2.5,2\r\n";
    for (int i = 3; i <= 10; ++i)
        expected += EmptyLine;
    QCOMPARE(readFile(f.appFile()), expected);
}

void ScoreFileTest::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("slots");

    const QByteArray ten = tenRecords();
    QTest::newRow("ten records") << ten << tenSlots();
    // Cuts the bytes just before the fifth record, so slots 5 to 10 must still show old5 to old10.
    QTest::newRow("four records leave slots 5 to 10 alone")
        << ten.left(ten.indexOf("\"N5\"")) << oldSlotsWith(tenSlots().mid(0, 4));
    QTest::newRow("an eleventh record is ignored") << ten + rec("Extra", "99", "2") << tenSlots();
    QTest::newRow("a trailing empty line is ignored") << ten + "\r\n" << tenSlots();
    QTest::newRow("lone LF line ends") << QByteArray(ten).replace("\r\n", "\n") << tenSlots();
    // A skipped record takes no slot: C is third in the file but lands in slot 2, and slot 3 keeps
    // old3.
    QTest::newRow("a score that is not a number is skipped")
        << rec("A", "5", "1") + rec("B", "vijf", "1") + rec("C", "3", "2")
        << oldSlotsWith({"A|5|1", "C|3|2"});
    QTest::newRow("a level that is not a number is skipped")
        << rec("A", "5", "1") + rec("B", "4", "") + rec("C", "3", "2") << oldSlotsWith({"A|5|1", "C|3|2"});
    QTest::newRow("a comma inside the quotes belongs to the name")
        << rec("Jan, Piet", "4", "2") << oldSlotsWith({"Jan, Piet|4|2"});
    QTest::newRow("Windows-1252 name and a fraction")
        << rec("Zo\xEB", "2.5", "1") << oldSlotsWith({QStringLiteral("Zoë|2.5|1")});
    // B has no level, so nothing of it is used and slot 2 keeps old2; the complete record before
    // it still counts.
    QTest::newRow("a record cut short by the end")
        << rec("A", "5", "1") + "\"B\",4" << oldSlotsWith({"A|5|1"});
    QTest::newRow("a quote never closed") << rec("A", "5", "1") + "\"B,4,1\r\n" << oldSlotsWith({"A|5|1"});
    QTest::newRow("empty file") << QByteArray() << slotsOf(oldTable());
    // The length is given because the first byte is zero, which would otherwise end the array at
    // once.
    QTest::newRow("binary junk") << QByteArray("\x00\xFF\x01\"\x02", 5) << slotsOf(oldTable());
}

void ScoreFileTest::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, slots);

    Folders f;
    QVERIFY(writeFile(f.appFile(), bytes));
    ScoreTable t = oldTable();
    // The load succeeds for the empty file and for junk too. Bad content shows only in the slots
    // that keep their old entries.
    QVERIFY(ScoreStore(f.paths(), f.user()).load(t));
    QCOMPARE(slotsOf(t), slots);
}

// A file this program wrote, read and written again, is the same file, in
// the encoding it came in.
void ScoreFileTest::rewriteKeepsTheBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ScoreFile::Encoding>("encoding");
    const auto fixture = [](const char* name) {
        QFile f(QStringLiteral(KWOLTE_SOURCE_DIR "/tests/scores/fixtures/") + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Together these two names hold all 128 bytes from 80 to FF, including the few that
    // Windows-1252 leaves undefined. Byte 80 cannot begin a character in UTF-8, so the file can
    // only be taken for Windows-1252.
    QByteArray high, higher;
    for (int c = 0x80; c < 0xC0; ++c)
        high += char(c);
    for (int c = 0xC0; c <= 0xFF; ++c)
        higher += char(c);
    QTest::newRow("UTF-8 with a byte-order mark")
        << fixture("utf8-bom-names.dat") << ScoreFile::Encoding::Utf8WithBom;
    QTest::newRow("Windows-1252") << fixture("windows-1252-names.dat") << ScoreFile::Encoding::Windows1252;
    QTest::newRow("every byte above ASCII")
        << rec(high, "2", "1") + rec(higher, "1", "1") << ScoreFile::Encoding::Windows1252;
}

void ScoreFileTest::rewriteKeepsTheBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ScoreFile::Encoding, encoding);
    // A fixture that could not be opened comes as an empty array, and every array starts with an
    // empty one, so the comparison below would prove nothing.
    QVERIFY(!bytes.isEmpty());
    ScoreTable t;
    QCOMPARE(ScoreFile::parse(bytes, t), encoding);
    const QByteArray written = ScoreFile::format(t, encoding);
    // Ten lines are always written; the records the file held stay byte for byte.
    QVERIFY2(written.startsWith(bytes.left(bytes.lastIndexOf("\r\n") + 2)), written.toHex(' ').constData());
}

void ScoreFileTest::loadTellsMissingFromUnreadable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<ScoreFile::Status>("status");
    QTest::newRow("a file") << "file" << ScoreFile::Status::Read;
    QTest::newRow("nothing") << "none" << ScoreFile::Status::Missing;
    // A link whose target does not exist counts as no file, not as a file that cannot be read.
    QTest::newRow("a link to nowhere") << "dangling" << ScoreFile::Status::Missing;
    QTest::newRow("mode 000") << "mode000" << ScoreFile::Status::Unreadable;
    QTest::newRow("a folder") << "folder" << ScoreFile::Status::Unreadable;
    QTest::newRow("a FIFO") << "fifo" << ScoreFile::Status::Unreadable;
    QTest::newRow("a link to a device") << "device" << ScoreFile::Status::Unreadable;
}

void ScoreFileTest::loadTellsMissingFromUnreadable()
{
    QFETCH(QString, kind);
    QFETCH(ScoreFile::Status, status);
    Folders f;
    const QString file = f.appFile();
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    if (kind == "file" || kind == "mode000")
        QVERIFY(writeFile(file, rec("A", "5", "1")));
    if (kind == "mode000") {
        // Takes away all permissions. Root can open the file even so, and then the row is skipped,
        // because the state it tests cannot be made.
        QVERIFY(QFile::setPermissions(file, {}));
        QFile probe(file);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("file permissions are not enforced for this user (root); a folder and a FIFO stand for it");
    }
    if (kind == "folder")
        QVERIFY(QDir().mkdir(file));
    // Opening a FIFO for reading normally waits for a writer, and there is none here; a load that
    // simply opened it would hang.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    // Reading /dev/zero never comes to an end, so the load has to turn it down by its kind and not
    // by its content.
    if (kind == "device")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    if (kind == "dangling")
        QVERIFY(QFile::link(f.tmp.filePath(QStringLiteral("nowhere")), file));

    ScoreTable t = oldTable();
    QString why;
    QCOMPARE(ScoreFile::load(file, t, nullptr, &why), status);
    // A reason is given for Unreadable and for no other status. The table changes only when the
    // file was read; in the other cases slot 1 must still be old1.
    QCOMPARE(why.isEmpty(), status != ScoreFile::Status::Unreadable);
    QCOMPARE(t.name(1), status == ScoreFile::Status::Read ? QStringLiteral("A") : QStringLiteral("old1"));
}

void ScoreFileTest::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    // The bytes the file must begin with: the quoted name and the comma after it.
    QTest::addColumn<QByteArray>("field");
    // Differs from the name where the file cannot hold it, as with quotes and characters outside
    // Windows-1252.
    QTest::addColumn<QString>("readBack");

    QTest::newRow("Zoë is one byte") << QStringLiteral("Zoë") << QByteArray("\"Zo\xEB\",")
                                     << QStringLiteral("Zoë");
    QTest::newRow("comma") << "Jan, Piet" << QByteArray("\"Jan, Piet\",") << "Jan, Piet";
    // The name stands between double quotes in the file, so one inside it would look like its end.
    QTest::newRow("double quote becomes an apostrophe")
        << "Ann \"Annie\"" << QByteArray("\"Ann 'Annie'\",") << "Ann 'Annie'";
    QTest::newRow("outside Windows-1252 becomes ?")
        << QStringLiteral("Li 李") << QByteArray("\"Li ?\",") << "Li ?";
}

void ScoreFileTest::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, field);
    QFETCH(QString, readBack);

    Folders f;
    ScoreStore store(f.paths(), f.user());
    ScoreTable t;
    t.set(1, name, 3, 1);
    t.set(2, QStringLiteral("Bo"), 2, 1);
    QVERIFY(store.save(t));
    const QByteArray bytes = readFile(f.appFile());
    QVERIFY2(bytes.startsWith(field), bytes.constData());
    // All ten lines are written although only two slots are filled.
    QCOMPARE(bytes.count("\r\n"), 10);

    ScoreTable back;
    QVERIFY(store.load(back));
    QCOMPARE(back.name(1), readBack);
    QCOMPARE(slotText(back, 2), QStringLiteral("Bo|2|1"));
}

void ScoreFileTest::missingFolder()
{
    Folders f;
    ScoreStore store(f.paths(), f.user());
    ScoreTable t;
    // The program folder exists but has no Data folder. The load reports failure and leaves the
    // table blank.
    QVERIFY(!store.load(t));
    QCOMPARE(slotsOf(t), slotsOf(ScoreTable()));

    QVERIFY(store.save(t));
    QCOMPARE(readFile(f.appFile()), EmptyLine.repeated(10));
    // The save could create the Data folder, so there was no reason to turn to the user's folder.
    QVERIFY(!QFileInfo::exists(f.userFile()));
}

void ScoreFileTest::fallback_data()
{
    QTest::addColumn<QString>("damage");
    // True where the damage is made with permissions alone; such a row is skipped for a user they
    // do not bind.
    QTest::addColumn<bool>("needsPermissions");
    // True where the program's file can still be read but not replaced: the first load takes its
    // entries from there, while saves go to the user's folder.
    QTest::addColumn<bool>("readsProgramFileFirst");

    QTest::newRow("Data is a file") << "data-file" << false << false;
    QTest::newRow("scores1.dat is a folder") << "file-folder" << false << false;
    QTest::newRow("Data folder read-only") << "data-readonly" << true << true;
    QTest::newRow("scores1.dat read-only") << "file-readonly" << true << true;
    QTest::newRow("program folder read-only, no Data") << "app-readonly" << true << false;
}

void ScoreFileTest::fallback()
{
    QFETCH(QString, damage);
    QFETCH(bool, needsPermissions);
    QFETCH(bool, readsProgramFileFirst);

    Folders f;
    const QString data = QFileInfo(f.appFile()).absolutePath();
    const QByteArray programBytes = rec("Bo", "7", "1");
    QString locked; // restored at the end, so the folder can be removed
    if (damage == "data-file") {
        QVERIFY(writeFile(data, "not a folder"));
    } else if (damage == "file-folder") {
        QVERIFY(QDir().mkpath(f.appFile()));
    } else if (damage == "app-readonly") {
        locked = f.app();
    } else {
        QVERIFY(writeFile(f.appFile(), programBytes));
        locked = damage == "data-readonly" ? data : f.appFile();
    }
    // Runs on every way out, including a failed check or a skip. It is declared after the folders
    // and so runs before they are removed, which a locked folder would prevent.
    const auto restore = qScopeGuard([&] {
        if (!locked.isEmpty())
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    // Only writing is taken away. A folder needs the execute permission to be entered, and without
    // it the file inside could not be read either.
    if (!locked.isEmpty())
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    // A folder is tried by creating a file in it, a single file by opening it for appending, which
    // leaves its bytes as they are.
    if (needsPermissions &&
        (QFileInfo(locked).isDir() ? canCreateIn(locked) : QFile(locked).open(QIODevice::Append)))
        QSKIP("file permissions are not enforced for this user (root)");

    ScoreStore store(f.paths(), f.user());
    QCOMPARE(store.activeFile(), QDir::toNativeSeparators(f.userFile()));

    ScoreTable t;
    store.load(t); // never fails hard, whatever lies there
    QCOMPARE(t.name(1), readsProgramFileFirst ? QStringLiteral("Bo") : QString());

    QString player = QStringLiteral("Ann");
    t.insert(player, 9, 2);
    QVERIFY(store.save(t));
    // The user's file gets the whole table, including Bo where he came from the program's file;
    // that file itself must stay untouched.
    QCOMPARE(readFile(f.userFile()), ScoreFile::format(t));
    if (readsProgramFileFirst)
        QCOMPARE(readFile(f.appFile()), programBytes);

    // In two rows the program's file is still readable and holds Bo alone. The second load must
    // nevertheless give the table just saved, with Ann in it.
    ScoreTable back;
    QVERIFY(store.load(back));
    QCOMPARE(slotsOf(back), slotsOf(t));
}

void ScoreFileTest::defaultUserFolder()
{
    // Without a folder of its own the store uses "kwolte" in the user's data
    // folder; test mode keeps that away from the real one.
    const QString expected =
        QDir::toNativeSeparators(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                     .filePath("kwolte/scores1.dat"));
    // Fails first if test mode is off, before the store is asked about a folder outside the test
    // area.
    QVERIFY(expected.contains(QStringLiteral(".qttest")));
    QCOMPARE(ScoreStore(AppPaths{"/nonexistent", "/nonexistent"}).userFile(), expected);
}

void ScoreFileTest::oldUserFolder_data()
{
    QTest::addColumn<QByteArray>("oldBytes"); // empty: no file at the old place
    QTest::addColumn<QByteArray>("newBytes"); // empty: none at the new place
    QTest::addColumn<QString>("firstName");   // slot 1 after the first load

    // The old place is one folder deeper, kwolte/kwolte, and the new one is kwolte.
    QTest::newRow("an old file moves") << rec("Old", "9", "1") << QByteArray() << "Old";
    QTest::newRow("a new file is never replaced") << rec("Old", "9", "1") << rec("New", "8", "2") << "New";
    QTest::newRow("nothing anywhere") << QByteArray() << QByteArray() << "";
}

void ScoreFileTest::oldUserFolder()
{
    QFETCH(QByteArray, oldBytes);
    QFETCH(QByteArray, newBytes);
    QFETCH(QString, firstName);

    // The real lookup, with the user's data folder in a temporary one.
    QTemporaryDir home;
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    // Needed beside the value, since qgetenv gives an empty array both for an unset variable and
    // for an empty one.
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    // In test mode QStandardPaths ignores XDG_DATA_HOME, so it has to be off for the temporary
    // folder to be used.
    QStandardPaths::setTestModeEnabled(false);
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const auto restore = qScopeGuard([&] {
        if (hadXdg)
            qputenv("XDG_DATA_HOME", savedXdg);
        else
            qunsetenv("XDG_DATA_HOME");
        QStandardPaths::setTestModeEnabled(true);
    });

    const QString oldFile = home.filePath(QStringLiteral("kwolte/kwolte/scores1.dat"));
    const QString newFile = home.filePath(QStringLiteral("kwolte/scores1.dat"));
    if (!oldBytes.isEmpty())
        QVERIFY(writeFile(oldFile, oldBytes));
    if (!newBytes.isEmpty())
        QVERIFY(writeFile(newFile, newBytes));

    // Data is a file, so the program's folder cannot hold the top ten.
    Folders f;
    QVERIFY(writeFile(QFileInfo(f.appFile()).absolutePath(), "not a folder"));
    ScoreStore store(f.paths());
    QCOMPARE(store.activeFile(), QDir::toNativeSeparators(newFile));
    QCOMPARE(store.oldUserFile(), QDir::toNativeSeparators(oldFile));

    ScoreTable t;
    store.load(t);
    QCOMPARE(t.name(1), firstName);
    // Only an old file without a new one beside it moves. By the end of the first load both the
    // old file and its folder must then be gone; with a new file present, the old one stays where
    // it is.
    const bool moved = !oldBytes.isEmpty() && newBytes.isEmpty();
    QCOMPARE(QFileInfo::exists(oldFile), !oldBytes.isEmpty() && !moved);
    QCOMPARE(QDir(home.filePath(QStringLiteral("kwolte/kwolte"))).exists(), !oldBytes.isEmpty() && !moved);
    if (!newBytes.isEmpty())
        QCOMPARE(readFile(newFile), newBytes);

    QString player = QStringLiteral("Ann");
    t.insert(player, 12, 1);
    QVERIFY(store.save(t));
    QCOMPARE(readFile(newFile), ScoreFile::format(t));
    // Saving must not touch an old file that was left behind, even though the new file has just
    // changed.
    if (!moved && !oldBytes.isEmpty())
        QCOMPARE(readFile(oldFile), oldBytes);
}

void ScoreFileTest::leftovers_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kind"); // file, locked, folder, link
    QTest::addColumn<bool>("removed");

    // A leftover is "scores1.dat." followed by exactly six letters or digits, in that case, and it
    // must be a regular file that nobody has locked. Each row below that is not removed breaks one
    // of these conditions.
    QTest::newRow("a save killed before its rename") << "scores1.dat.Ab12Cd"
                                                     << "file" << true;
    QTest::newRow("all letters") << "scores1.dat.qwErTy"
                                 << "file" << true;
    QTest::newRow("a save still running (locked)") << "scores1.dat.Ab12Cd"
                                                   << "locked" << false;
    QTest::newRow("five characters") << "scores1.dat.Ab12C"
                                     << "file" << false;
    QTest::newRow("seven characters") << "scores1.dat.Ab12Cde"
                                      << "file" << false;
    QTest::newRow("not a letter or digit") << "scores1.dat.Ab-2Cd"
                                           << "file" << false;
    QTest::newRow("another file's") << "scores2.dat.Ab12Cd"
                                    << "file" << false;
    QTest::newRow("other case") << "Scores1.dat.Ab12Cd"
                                << "file" << false;
    QTest::newRow("a backup") << "scores1.dat.bak"
                              << "file" << false;
    QTest::newRow("a folder") << "scores1.dat.Ab12Cd"
                              << "folder" << false;
    QTest::newRow("a symbolic link") << "scores1.dat.Ab12Cd"
                                     << "link" << false;
}

void ScoreFileTest::leftovers()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(bool, removed);

    Folders f;
    QVERIFY(writeFile(f.appFile(), tenRecords()));
    const QString path = QDir(QFileInfo(f.appFile()).absolutePath()).filePath(entry);
    // The target for the link row. It lies outside the Data folder and must keep its text, so a
    // clean-up may not reach through a link.
    const QString outside = f.tmp.filePath(QStringLiteral("outside.txt"));
    QVERIFY(writeFile(outside, "keep me"));
    // Declared out here so that the file stays open, and the lock held, until the test ends;
    // closing it would release the lock before the save looks.
    QFile held(path);
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "link") {
        QVERIFY(QFile::link(outside, path));
    } else {
        QVERIFY(writeFile(path, tenRecords()));
        if (kind == "locked") {
            QVERIFY(held.open(QIODevice::ReadOnly));
            // A flock lock belongs to one opening of a file. The save opens the file anew, so it
            // meets this lock as it would that of another process, although both are in this one.
            QCOMPARE(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
        }
    }

    ScoreTable t;
    t.set(1, QStringLiteral("Ann"), 5, 1);
    QVERIFY(ScoreStore(f.paths(), f.user()).save(t));
    QCOMPARE(readFile(f.appFile()), ScoreFile::format(t));
    // A link is asked for separately, because exists() follows it and answers for its target.
    QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !removed);
    QCOMPARE(readFile(outside), QByteArray("keep me"));
    // The save itself leaves nothing behind.
    QStringList expected{"scores1.dat"};
    if (!removed)
        expected << entry;
    expected.sort();
    // Hidden and system entries are listed as well, so a temporary file of the save would show up
    // whatever its name.
    QCOMPARE(
        QDir(QFileInfo(f.appFile()).absolutePath())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
        expected);
}

void ScoreFileTest::oddFile_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a link to a device") << "device";
    QTest::newRow("a link to nowhere") << "dangling";
}

void ScoreFileTest::oddFile()
{
    QFETCH(QString, kind);

    // Something other than a file in its place: read as no file (never hang
    // on a FIFO), and the save puts a regular file there.
    Folders f;
    QDir().mkpath(QFileInfo(f.appFile()).absolutePath());
    const QByteArray path = QFile::encodeName(f.appFile());
    if (kind == "fifo")
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else if (kind == "device")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), f.appFile()));
    else
        QVERIFY(QFile::link(f.tmp.filePath(QStringLiteral("nowhere")), f.appFile()));

    ScoreTable t = oldTable();
    QVERIFY(!ScoreFile::read(f.appFile(), t));
    QCOMPARE(slotsOf(t), slotsOf(oldTable()));

    // The write must replace the entry itself and not write through it: a link to the device would
    // swallow the bytes, and a link to nowhere would create its target, which the last check rules
    // out.
    QVERIFY(ScoreFile::write(f.appFile(), t));
    QVERIFY(QFileInfo(f.appFile()).isFile() && !QFileInfo(f.appFile()).isSymLink());
    QCOMPARE(readFile(f.appFile()), ScoreFile::format(t));
    QVERIFY(!QFileInfo::exists(f.tmp.filePath(QStringLiteral("nowhere"))));
}

void ScoreFileTest::numbers_data()
{
    QTest::addColumn<double>("score");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("whole") << 7.0 << QByteArray("7");
    QTest::newRow("fraction") << 2.5 << QByteArray("2.5");
    QTest::newRow("10^15 without an exponent") << 1e15 << QByteArray("1000000000000000");
    QTest::newRow("10^20 without an exponent") << 1e20 << QByteArray("100000000000000000000");
    // 17 digits and 292 zeros make the 309 digits of this number, written out in full.
    QTest::newRow("the largest double reads back")
        << std::numeric_limits<double>::max() << ("17976931348623157" + QByteArray(292, '0'));
    // The sum is not the same double as 0.3, and writing "0.3" would read back as a different
    // score. It takes all 17 digits to keep them apart.
    QTest::newRow("binary noise reads back") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
    QTest::newRow("small fraction") << 1e-5 << QByteArray("0.00001");
}

void ScoreFileTest::numbers()
{
    QFETCH(double, score);
    QFETCH(QByteArray, written);

    Folders f;
    ScoreStore store(f.paths(), f.user());
    ScoreTable t;
    t.set(1, QStringLiteral("Ann"), score, 1);
    QVERIFY(store.save(t));
    QVERIFY(readFile(f.appFile()).startsWith("\"Ann\"," + written + ",1\r\n"));

    ScoreTable back;
    QVERIFY(store.load(back));
    QCOMPARE(back.score(1), score); // exactly, not fuzzily
    // QCOMPARE allows doubles a small relative difference and would accept 0.3 for
    // 0.30000000000000004; only this comparison is exact.
    QVERIFY(back.score(1) == score);
}

void ScoreFileTest::interruptedSaveKeepsOldFile()
{
    Folders f;
    const QByteArray old = tenRecords();
    QVERIFY(writeFile(f.appFile(), old));
    ScoreTable t;
    // The long name makes the file big enough to cut. Its first line takes 209 bytes and the nine
    // empty ones 8 each, 281 in all, so the limit of 140 falls inside the name.
    t.set(1, QString(200, QLatin1Char('z')), 50, 2);
    const QByteArray next = ScoreFile::format(t);

    // Let the disk take only half the new file: the write fails part-way, as it
    // would on a full disk.
    // The program's own answer to SIGXFSZ (as under ulimit -f): the write fails.
    struct rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction oldAction {};
    QCOMPARE(sigaction(SIGXFSZ, nullptr, &oldAction), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, a write beyond the limit
    // returns an error that the save can report.
    ignoreFileSizeSignal();
    struct rlimit small = saved;
    // Only the soft limit goes down; the hard one stays, so the old value can be set again without
    // special rights.
    small.rlim_cur = rlim_t(next.size() / 2);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved1 = ScoreStore(f.paths(), f.user()).save(t);
    // Limit and signal are restored before any check, since a failed check leaves the function at
    // once and the limit holds for every file this process writes. That is why the result waits in
    // a variable.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &oldAction, nullptr);

    QVERIFY(!saved1);
    QCOMPARE(readFile(f.appFile()), old);
    // The failed save must also clear away its own half-written file, hidden or not.
    QCOMPARE(QDir(QFileInfo(f.appFile()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"scores1.dat"});

    // The same save works once the limit is gone, so the failure left nothing in its way.
    QVERIFY(ScoreStore(f.paths(), f.user()).save(t));
    QCOMPARE(readFile(f.appFile()), next);
}

void ScoreFileTest::keeperFirstAnswer()
{
    Folders f;
    ScoreStore store(f.paths(), f.user());
    ScoreKeeper keeper(store);
    // A line is a rank of 3 characters, a name padded to 25, the score in 3 and the level in 5. So
    // "vriendje", with 8 letters, is followed by 17 spaces, and "10." has no space after it.
    const QString blank = QString(25, QLatin1Char(' ')) + "  0    0";

    // A first right answer worth 1 point, by a player who gave no name.
    QCOMPARE(keeper.toonScores().at(0), "1. " + blank);
    const QStringList lines = keeper.recordCheck(QString(), 1, 1);
    QCOMPARE(lines.at(0), "1. vriendje" + QString(17, ' ') + "  1    1");
    QCOMPARE(lines.at(9), "10." + blank);
    QCOMPARE(readFile(f.appFile()), "\"vriendje\",1,1\r\n" + EmptyLine.repeated(9));

    // A score equal to slot 10 changes nothing, yet the file is written again.
    QVERIFY(writeFile(f.appFile(), tenRecords()));
    // Makes the keeper read the ten records just planted. The file is then removed, so it can only
    // come back if the check writes it from what the keeper holds.
    keeper.toonScores();
    QVERIFY(QFile::remove(f.appFile()));
    keeper.startSeries();
    // N10 has 20 points as well, and an equal score does not push it out.
    keeper.recordCheck(QString(), 20, 2);
    QCOMPARE(readFile(f.appFile()), tenRecords());
}

void ScoreFileTest::keeperFourRecords()
{
    Folders f;
    const QByteArray four = rec("A", "9", "2") + rec("B", "7", "1") + rec("C", "4", "1") + rec("D", "2", "2");
    QVERIFY(writeFile(f.appFile(), four));
    ScoreStore store(f.paths(), f.user());
    ScoreKeeper keeper(store);

    const QStringList lines = keeper.toonScores();
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.at(3), "4. D" + QString(24, ' ') + "  2    2");
    // The file had no fifth record, so from here on the slots are blank, with zeros for score and
    // level.
    QCOMPARE(lines.at(4), "5. " + QString(25, ' ') + "  0    0");
    keeper.recordCheck(QStringLiteral("E"), 0, 1);  // no points: nothing enters, the file is written back
    QCOMPARE(readFile(f.appFile()), four + EmptyLine.repeated(6));
}

// Found by the fuzzer: a name read as Windows-1252 whose bytes, written back,
// are also valid UTF-8. Reading what was written must give the same file.
void ScoreFileTest::writtenFileReadsBackTheSame()
{
    QFile f(QStringLiteral(KWOLTE_SOURCE_DIR "/tests/scores/fixtures/ambiguous-utf8.dat"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    ScoreTable first;
    ScoreFile::parse(f.readAll(), first);
    // Formatted without the encoding that parse found, so the result may differ from the fixture.
    // What counts is that the program's own output no longer changes when it is read and written
    // again.
    const QByteArray written = ScoreFile::format(first);
    ScoreTable second;
    ScoreFile::parse(written, second);
    QCOMPARE(ScoreFile::format(second), written);
}

QTEST_GUILESS_MAIN(ScoreFileTest)
#include "tst_scorefile.moc"

// What earlier versions left in the user's cache goes, and nothing else.

#include "OldTuneRecordings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kwolte;

namespace {

// The two shapes of name that must go: 64 characters with .tune, and the same with a .part ending
// behind it.
const QString Recording = QString(64, QLatin1Char('a')) + QStringLiteral(".tune");
const QString Partial = QString(64, QLatin1Char('b')) + QStringLiteral(".tune.partX1y2Z3");

// The parent folders are made before the file is opened, and false comes back as soon as one step
// fails.
bool makeFile(const QString& path)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write("tune") == 4;
}

// What lies under the folder, links named as links ("name -> target").
QStringList contents(const QString& folder)
{
    QStringList found;
    // Hidden and System bring in entries a plain listing leaves out, links that lead nowhere among
    // them. Links to folders are listed but not entered, so what they lead to shows only under its
    // own path.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString name = QDir(folder).relativeFilePath(entry.filePath());
        // A link's target is given as a full path; made relative to the folder, it no longer holds
        // the temporary folder's changing name.
        found << (entry.isSymLink() ? name + QStringLiteral(" -> ") + QDir(folder).relativeFilePath(entry.symLinkTarget())
                                    : name);
    }
    // The order in which a folder is read is not fixed. The expected lists in the table must
    // therefore be written in sorted order too.
    found.sort();
    return found;
}

} // namespace

class OldTuneRecordingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void removesOnlyWhatWasOurs_data();
    void removesOnlyWhatWasOurs();
};

void OldTuneRecordingsTest::removesOnlyWhatWasOurs_data()
{
    QTest::addColumn<QString>("layout");  // what lies in the cache before
    QTest::addColumn<QStringList>("left");
    QTest::newRow("nothing there") << "" << QStringList{};
    // Nothing at all is left: once empty, the folders tunes and kwolte go as well.
    QTest::newRow("recordings and a temporary file: all gone") << "recordings" << QStringList{};
    // Both recordings go here too; the folders stay only because notes.txt still lies in them.
    QTest::newRow("a file of someone else's in tunes")
        << "foreign" << QStringList{"kwolte", "kwolte/tunes", "kwolte/tunes/notes.txt"};
    QTest::newRow("a folder named like a recording")
        << "folder" << QStringList{"kwolte", "kwolte/tunes", "kwolte/tunes/" + Recording};
    QTest::newRow("tunes is a link: it and what it leads to stay")
        << "linked tunes"
        << QStringList{"elsewhere", "elsewhere/" + Recording, "kwolte", "kwolte/tunes -> elsewhere"};
    QTest::newRow("kwolte is a link: it and what it leads to stay")
        << "linked kwolte"
        << QStringList{"elsewhere", "elsewhere/tunes", "elsewhere/tunes/" + Recording, "kwolte -> elsewhere"};
    // The link was the last entry in tunes, so both folders go with it, while the file it led to
    // remains.
    QTest::newRow("a link named like a recording: the link goes, what it leads to stays")
        << "linked recording" << QStringList{"precious"};
}

void OldTuneRecordingsTest::removesOnlyWhatWasOurs()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, left);
    QTemporaryDir cache;
    const QDir c(cache.path());
    const QString tunes = c.filePath("kwolte/tunes");
    // These three layouts start alike, so in the last two something of ours lies beside what must
    // stay.
    if (layout == "recordings" || layout == "foreign" || layout == "folder") {
        QVERIFY(makeFile(tunes + "/" + Recording));
        QVERIFY(makeFile(tunes + "/" + Partial));
    }
    if (layout == "foreign")
        QVERIFY(makeFile(tunes + "/notes.txt"));
    if (layout == "folder") {
        // A folder cannot be made where a file of that name still lies, so the file goes first.
        QVERIFY(QFile::remove(tunes + "/" + Recording));
        QVERIFY(c.mkpath("kwolte/tunes/" + Recording));
    }
    if (layout == "linked tunes") {
        QVERIFY(makeFile(c.filePath("elsewhere/" + Recording)));
        // Only the parent is made: tunes itself must not exist yet, since making a link does not
        // replace what is there.
        QVERIFY(c.mkpath("kwolte"));
        QVERIFY(QFile::link(c.filePath("elsewhere"), tunes));
    }
    if (layout == "linked kwolte") {
        QVERIFY(makeFile(c.filePath("elsewhere/tunes/" + Recording)));
        QVERIFY(QFile::link(c.filePath("elsewhere"), c.filePath("kwolte")));
    }
    if (layout == "linked recording") {
        QVERIFY(makeFile(c.filePath("precious")));
        QVERIFY(c.mkpath("kwolte/tunes"));
        QVERIFY(QFile::link(c.filePath("precious"), tunes + "/" + Recording));
    }

    // The argument is the cache folder itself, the one that holds kwolte.
    removeOldTuneRecordings(cache.path());
    QCOMPARE(contents(cache.path()), left);
    // Done once: a second start finds the same.
    removeOldTuneRecordings(cache.path());
    QCOMPARE(contents(cache.path()), left);
}

QTEST_GUILESS_MAIN(OldTuneRecordingsTest)
#include "tst_oldtunerecordings.moc"

/*
 * Builds small folder trees in temporary roots and checks which data folder and which audio module
 * folder are answered for a program lying in them. Each table row names the entries to make, the
 * program's folder and the folder expected, and the matching test lays out the tree before it
 * asks. Both columns stay relative to the root, because the root's name differs on each run; the
 * tests put it in front and turn the result into native form before comparing. The last test needs
 * no disk and looks only at how file names are joined.
 */
#include "AppInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kwolte;

// Where the program finds its read-only folders and its audio module, for the
// layouts it is shipped in. The working folder must play no part.
class TestAppPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dataFolder_data();
    void dataFolder();
    void moduleFolder_data();
    void moduleFolder();
    void dataFileJoinsWithTheSeparator();

private:
    // Makes the folders and files named (relative, "/" for folders) under root.
    static void lay(const QString& root, const QStringList& entries);
};

void TestAppPaths::lay(const QString& root, const QStringList& entries)
{
    for (const QString& entry : entries) {
        if (entry.endsWith('/')) {
            QVERIFY(QDir(root).mkpath(entry));
        } else {
            // The parent folders come first, since opening a file for writing makes the file but
            // no folders: "usr/lib/kwolte/libkwolte_audio.so" first gets usr/lib/kwolte.
            QVERIFY(QDir(root).mkpath(QFileInfo(entry).path()));
            QFile file(QDir(root).filePath(entry));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
}

void TestAppPaths::dataFolder_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("program");   // relative to the root
    QTest::addColumn<QString>("expected");  // relative to the root
    QTest::newRow("unpacked copy: beside the program")
        << QStringList{"kwolte/Beeld/", "kwolte/Geluid/", "kwolte/Data/"} << "kwolte" << "kwolte";
    QTest::newRow("installed: share/kwolte")
        << QStringList{"usr/bin/", "usr/share/kwolte/Beeld/"} << "usr/bin" << "usr/share/kwolte";
    QTest::newRow("an unpacked copy wins over an installed one")
        << QStringList{"usr/bin/Beeld/", "usr/share/kwolte/Beeld/"} << "usr/bin" << "usr/bin";
    QTest::newRow("neither: beside the program, where the error names it")
        << QStringList{"opt/kwolte/"} << "opt/kwolte" << "opt/kwolte";
    // Without a closing slash lay makes usr/share/kwolte an empty file. The path exists, but the
    // answer must still fall back to the program's folder.
    QTest::newRow("a file named like the data folder is no folder")
        << QStringList{"usr/bin/", "usr/share/kwolte"} << "usr/bin" << "usr/bin";
}

void TestAppPaths::dataFolder()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, program);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    lay(root.path(), entries);
    // A working folder holding a complete copy must not be taken.
    lay(root.path(), {"work/Beeld/", "work/Geluid/", "work/Data/"});
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root.filePath("work")));

    // The second argument counts from the program's folder: usr/bin with "../share/kwolte" must
    // come back as usr/share/kwolte, with no ".." left in it.
    const AppPaths paths = AppPaths::forProgramIn(root.filePath(program), "../share/kwolte");
    // The working folder belongs to the whole process, so it is put back before the comparisons,
    // which leave the test at the first mismatch.
    QDir::setCurrent(before);
    // The program's own folder is reported unchanged in each row, also where the data is found
    // elsewhere.
    QCOMPARE(paths.appPath, QDir::toNativeSeparators(root.filePath(program)));
    QCOMPARE(paths.dataPath, QDir::toNativeSeparators(root.filePath(expected)));
}

void TestAppPaths::moduleFolder_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("expected");
    QTest::newRow("beside the program") << QStringList{"kwolte/libkwolte_audio.so"} << "kwolte" << "kwolte";
    QTest::newRow("installed") << QStringList{"usr/bin/", "usr/lib/kwolte/libkwolte_audio.so"} << "usr/bin"
                               << "usr/lib/kwolte";
    // With no module anywhere the installed place is tried; loading fails and the program stays silent.
    QTest::newRow("nowhere") << QStringList{"usr/bin/"} << "usr/bin" << "usr/lib/kwolte";
}

void TestAppPaths::moduleFolder()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, program);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    lay(root.path(), entries);
    QCOMPARE(audioModuleFolder(root.filePath(program), "libkwolte_audio.so", "../lib/kwolte"),
             QDir::toNativeSeparators(root.filePath(expected)));
}

void TestAppPaths::dataFileJoinsWithTheSeparator()
{
    const AppPaths paths{"/usr/bin", "/usr/share/kwolte"};
    const QString sep = QDir::separator();
    QCOMPARE(paths.dataFile("Beeld", "sneeuwman.gif"), "/usr/share/kwolte" + sep + "Beeld" + sep + "sneeuwman.gif");
    QCOMPARE(paths.underApp("Data", "scores1.dat"), "/usr/bin" + sep + "Data" + sep + "scores1.dat");
}

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"

/*
 * Writes sound files into a temporary folder's Geluid subfolder and checks that laadGeluid()
 * returns them byte for byte, or an empty array when there is nothing to read.
 */
#include "LaadGeluid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kwolte;

class LaadGeluidTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsWholeFile_data();
    void readsWholeFile();
    void failureGivesEmpty_data();
    void failureGivesEmpty();
};

void LaadGeluidTest::readsWholeFile_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    // The sizes lie around multiples of 1024, where reading in pieces could lose or repeat bytes;
    // 2500 is two such pieces and 452 bytes.
    QTest::newRow("one short of a piece") << 1023;
    QTest::newRow("one piece") << 1024;
    QTest::newRow("two pieces") << 2048;
    QTest::newRow("short last piece") << 2500;
}

void LaadGeluidTest::readsWholeFile()
{
    QFETCH(int, size);
    QTemporaryDir app;  // an unpacked copy's folder, or an installed program's data folder
    QVERIFY(QDir(app.path()).mkdir("Geluid"));
    // Every byte value, NUL and Ctrl-Z included: the file is read as raw bytes.
    QByteArray bytes(size, '\0');
    // 7 is odd, so every 256 steps run through all byte values. The first is 26 (Ctrl-Z), and NUL
    // comes at i = 106, as 106 x 7 + 26 = 768.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 26) & 0xff);
    QFile file(app.filePath("Geluid/goed.wav"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes, which must be on disk before the file is read back.
    file.close();

    // The effects come from the data folder, wherever the program itself lies.
    const QByteArray loaded = laadGeluid({QDir::tempPath(), app.path()}, "goed.wav");
    QCOMPARE(loaded.size(), size);
    QCOMPARE(loaded, bytes);
}

void LaadGeluidTest::failureGivesEmpty_data()
{
    QTest::addColumn<bool>("makeFolder");
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << true << "goed.wav";
    QTest::newRow("missing folder") << false << "goed.wav";
    // The name exists here, but as a folder (made below), so there are no bytes to read.
    QTest::newRow("name of a folder") << true << "sub";
    QTest::newRow("empty name") << true << "";
}

void LaadGeluidTest::failureGivesEmpty()
{
    QFETCH(bool, makeFolder);
    QFETCH(QString, name);
    QTemporaryDir app;
    if (makeFolder)
        QVERIFY(QDir(app.path()).mkpath("Geluid/sub"));

    QVERIFY(laadGeluid({app.path(), app.path()}, name).isEmpty());
}

QTEST_GUILESS_MAIN(LaadGeluidTest)
#include "LaadGeluidTest.moc"

// Recordings of tunes on disk: what a pass and its echo read back as, which
// files are refused, what a recording is named after and what is kept.

#include "TuneRecording.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <utime.h>

using namespace kwolte;

namespace {

constexpr int Rate = 44100;

// Frames numbered 1, 2, 3, ... in both channels, so any mix-up shows.
QByteArray frames(int first, int count)
{
    // The bytes start uninitialised and the loop writes two 16-bit samples for each frame, so the
    // whole array is filled only as long as FrameBytes equals 4.
    QByteArray bytes(count * tunerecording::FrameBytes, Qt::Uninitialized);
    auto* s = reinterpret_cast<qint16*>(bytes.data());
    for (int k = 0; k < count; ++k)
        s[2 * k] = s[2 * k + 1] = qint16(first + k);
    return bytes;
}

// A recording of `pass` frames and `echo` more, appended in pieces of `piece`.
bool record(const QString& path, int pass, int echo, int piece = 100)
{
    // With an echo of 0 the loop ends as soon as written reaches pass, so endPass() is not called
    // and finish() has to take everything appended as the pass.
    TuneRecorder recorder;
    if (!recorder.begin(path, Rate))
        return false;
    int written = 0;
    while (written < pass + echo) {
        if (written == pass)
            recorder.endPass();
        // A piece is cut off at the end of the pass, so no append() straddles it and written meets
        // pass exactly. With 7 and 3 frames the pieces are 7, then endPass(), then 3; with 1000
        // and 300 they are ten of 100, then three.
        const int n = qMin(piece, (written < pass ? pass : pass + echo) - written);
        recorder.append(frames(written + 1, n).constData(), n * tunerecording::FrameBytes);
        written += n;
    }
    return recorder.finish();
}

// Reads until read() returns 0 or less and joins what came. With last false the reading is
// expected to stop where the pass ends; with last true it goes on through the echo.
QByteArray readPass(TunePlayback& playback, bool last, int piece = 256)
{
    QByteArray all;
    QByteArray buffer(piece * tunerecording::FrameBytes, '\0');
    for (int got; (got = playback.read(buffer.data(), int(buffer.size()), last)) > 0;)
        all += buffer.left(got);
    return all;
}

} // namespace

class TuneRecordingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void passAndEchoReadBack_data()
    {
        QTest::addColumn<int>("pass");
        QTest::addColumn<int>("echo");
        QTest::newRow("a pass another follows") << 1000 << 0;
        QTest::newRow("the last pass, with its echo") << 1000 << 300;
        QTest::newRow("a pass shorter than a read") << 7 << 3;
    }

    void passAndEchoReadBack()
    {
        QFETCH(int, pass);
        QFETCH(int, echo);
        QTemporaryDir dir;
        const QString path = dir.filePath("tune.tune");
        QVERIFY(record(path, pass, echo));

        TunePlayback playback;
        QVERIFY(playback.open(path, Rate));
        QCOMPARE(readPass(playback, false), frames(1, pass));
        playback.rewind();
        QCOMPARE(readPass(playback, true), frames(1, pass + echo));
        // Nothing is left behind but the recording.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"tune.tune"});
    }

    void unusableFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("change");  // what is done to a good recording
        QTest::newRow("cut short") << QByteArray("cut");
        QTest::newRow("one byte too many") << QByteArray("grow");
        QTest::newRow("another magic") << QByteArray("magic");
        QTest::newRow("made at another rate") << QByteArray("rate");
        QTest::newRow("a pass longer than the whole") << QByteArray("pass");
        QTest::newRow("an empty pass") << QByteArray("nopass");
        QTest::newRow("only a header's worth") << QByteArray("header");
        QTest::newRow("empty") << QByteArray("empty");
        QTest::newRow("a folder") << QByteArray("folder");
        QTest::newRow("missing") << QByteArray("missing");
    }

    // Each row damages, replaces or removes a good recording, then expects open() to fail,
    // isOpen() to be false and read() to give 0 bytes.
    void unusableFileIsRefused()
    {
        QFETCH(QByteArray, change);
        QTemporaryDir dir;
        const QString path = dir.filePath("tune.tune");
        // 100 frames of pass and 10 of echo make 110 in all, so the 111 written in the pass row is
        // just one frame too long.
        QVERIFY(record(path, 100, 10));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        // The header rows overwrite little-endian 32-bit fields: the rate at byte 8 and the length
        // of the pass in frames at byte 12. The folder and missing rows match nothing here and are
        // dealt with below.
        if (change == "cut")
            bytes.chop(1);
        else if (change == "grow")
            bytes += '\0';
        else if (change == "magic")
            bytes[0] = 'X';
        else if (change == "rate")
            qToLittleEndian<quint32>(48000, bytes.data() + 8);
        else if (change == "pass")
            qToLittleEndian<quint32>(111, bytes.data() + 12);
        else if (change == "nopass")
            qToLittleEndian<quint32>(0, bytes.data() + 12);
        else if (change == "header")
            bytes.truncate(tunerecording::HeaderBytes - 1);
        else if (change == "empty")
            bytes.clear();
        // The good file has to go first: mkdir() fails on a name already taken, and the missing
        // row needs nothing at the path.
        QVERIFY(QFile::remove(path));
        if (change == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (change != "missing") {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            file.close();
        }

        TunePlayback playback;
        QVERIFY(!playback.open(path, Rate));
        QVERIFY(!playback.isOpen());
        QByteArray buffer(64, '\0');
        QCOMPARE(playback.read(buffer.data(), int(buffer.size()), true), 0);
    }

    void abandonedRecordingLeavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tune.tune");
        {
            TuneRecorder recorder;
            QVERIFY(recorder.begin(path, Rate));
            recorder.append(frames(1, 50).constData(), 50 * tunerecording::FrameBytes);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // the temporary file
        }  // stopped before the pass ended
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // Nothing recorded is no recording either.
        TuneRecorder recorder;
        QVERIFY(recorder.begin(path, Rate));
        // finish() has to fail with no frames appended, and the temporary file must be gone while
        // the recorder itself still exists.
        QVERIFY(!recorder.finish());
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void overlongPassIsNotKept()
    {
        QTemporaryDir dir;
        TuneRecorder recorder;
        QVERIFY(recorder.begin(dir.filePath("long.tune"), 100, 1));  // a second is 100 frames here
        recorder.append(frames(1, 60).constData(), 60 * tunerecording::FrameBytes);
        QVERIFY(recorder.isRecording());
        // The first 60 frames fit in the limit of 100; these bring the total to 120, which has to
        // end the recording at once, before finish() is called.
        recorder.append(frames(61, 60).constData(), 60 * tunerecording::FrameBytes);
        QVERIFY(!recorder.isRecording());
        QVERIFY(!recorder.finish());
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void folderThatCannotBeWrittenRecordsNothing()
    {
        QTemporaryDir dir;
        // A plain file stands where the path needs a folder, so the folders below it cannot be
        // made whatever rights the user running the test has.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TuneRecorder recorder;
        QVERIFY(!recorder.begin(dir.filePath("file/tunes/tune.tune"), Rate));
        QVERIFY(!recorder.isRecording());
        recorder.append(frames(1, 10).constData(), 10 * tunerecording::FrameBytes);
        QVERIFY(!recorder.finish());
    }

    void nameFollowsWhatShapesTheSound()
    {
        QTemporaryDir dir;
        const QString font = dir.filePath("font.sf2");
        QFile f(font);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("soundfont");
        f.close();
        const QString name = tunerecording::fileName("MThd one", font, Rate, "gain=1");
        QVERIFY(name.endsWith(".tune"));
        QVERIFY(!name.contains('/'));
        QCOMPARE(tunerecording::fileName("MThd one", font, Rate, "gain=1"), name);
        QVERIFY(tunerecording::fileName("MThd two", font, Rate, "gain=1") != name);
        QVERIFY(tunerecording::fileName("MThd one", font, 48000, "gain=1") != name);
        QVERIFY(tunerecording::fileName("MThd one", font, Rate, "gain=2") != name);
        // The font keeps its path but grows from 9 to 29 bytes, and the name has to change with
        // it.
        QVERIFY(f.open(QIODevice::Append));
        f.write(" replaced by another");
        f.close();
        QVERIFY(tunerecording::fileName("MThd one", font, Rate, "gain=1") != name);
    }

    void pruneKeepsTheLastUsed()
    {
        QTemporaryDir dir;
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        auto age = [&](const QString& name, qint64 seconds) {
            // Sets both access and modification time, counted back from the single now above, so
            // the ages keep their order however long the test runs.
            const utimbuf times{time_t(now - seconds), time_t(now - seconds)};
            return ::utime(QFile::encodeName(dir.filePath(name)).constData(), &times) == 0;
        };
        auto make = [&](const QString& name, qint64 seconds) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write("x");
            f.close();
            // The age is set after close(), since buffered bytes written later would move the
            // modification time back to the present.
            return age(name, seconds);
        };
        // This one has to be a real recording because it is opened below; the others are never
        // opened, so one byte is enough.
        QVERIFY(record(dir.filePath("a.tune"), 10, 0));
        QVERIFY(age("a.tune", 40));
        QVERIFY(make("b.tune", 30));
        QVERIFY(make("c.tune", 20));
        QVERIFY(make("d.tune", 10));
        QVERIFY(make("old.tune.partAbCdEf", 2 * 24 * 3600));  // a pass nobody finishes now
        QVERIFY(make("fresh.tune.partAbCdEf", 5));            // another program is recording it
        QVERIFY(make("notes.txt", 50));                        // not ours

        // Played back: the oldest becomes the last used.
        TunePlayback playback;
        QVERIFY(playback.open(dir.filePath("a.tune"), Rate));

        // With room for 2, a.tune stays because it was just opened and d.tune because it is 10 s
        // old, while c.tune at 20 s and b.tune at 30 s go. The fresh partial file and notes.txt do
        // not count towards the 2.
        tunerecording::prune(dir.path(), 2);
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        QCOMPARE(left, (QStringList{"a.tune", "d.tune", "fresh.tune.partAbCdEf", "notes.txt"}));
    }
};

QTEST_GUILESS_MAIN(TuneRecordingTest)
#include "TuneRecordingTest.moc"

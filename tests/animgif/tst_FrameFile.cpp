/*
 * Checks where FrameFile puts the bytes it is given, and that it disturbs nothing and leaves
 * nothing behind. The expected rule is that tmp.gif goes into the working folder only if that is
 * the program's folder and the name can be newly made there; otherwise a private folder is used,
 * and if that fails too, nothing is written. Several tests record what stands at a name with
 * describe() or stamp(), let a FrameFile live inside a block, and compare again during and after
 * it, since its destructor removes what it made.
 */
#include "FrameFile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using kwolte::FrameFile;
using kwolte::FrameFilePlaces;

namespace {

enum class Planted {
    Folder, Fifo, LinkToFile, DanglingLink, HardLink, UnwritableFolder, NotTheProgramsFolder, BelowTheProgramsFolder
};

// What stands at a name, enough to tell that nobody touched it.
QString describe(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // lstat looks at the name itself, so a dangling link is told apart from nothing, and a link is
    // not reported as its target.
    if (::lstat(name.constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFile::symLinkTarget(path);
    // Has to come before the open below, which would wait on a FIFO until some process opened it
    // for writing.
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder of ") + QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(',');
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable file");
    return QStringLiteral("file (%1 links): ").arg(st.st_nlink) + QString::fromLatin1(file.readAll());
}

// Everything about a file that writing, emptying or touching it would change.
QString stamp(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    // Access time is left out, since describe() reads the file itself and may change it. The mode
    // is octal with the type bits, so a plain file of 0600 shows as 100600.
    return describe(path) + QStringLiteral(" | mode %1, %2 bytes, changed %3.%4")
                                .arg(st.st_mode, 0, 8)
                                .arg(st.st_size)
                                .arg(st.st_mtim.tv_sec)
                                .arg(st.st_mtim.tv_nsec);
}

QByteArray frameBytes(char fill = 'F')
{
    return QByteArray("GIF89a") + QByteArray(300, fill);
}

} // namespace

class TestFrameFile : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_work;     // the working folder, which is the program's own unless a test says otherwise
    QString m_runtime;  // where private folders are made
    // Owned here and kept as a member so that cleanup() can end the process even after a failed
    // check; null while no test has started one.
    QProcess* m_holder = nullptr;

    // The second folder is the program's; naming the same one twice is what allows tmp.gif in the
    // working folder. Tests that want a private folder change one of them or occupy the name.
    FrameFilePlaces places() const { return {m_work, m_work, m_runtime}; }
    QString workFile() const { return m_work + QStringLiteral("/tmp.gif"); }
    QStringList privateFolders() const
    {
        // Hidden and System bring in dot names, FIFOs and broken links, so that an empty list
        // means nothing at all was left.
        return QDir(m_runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    // Call this while the file object is alive, as its folder goes with it. A failed check returns
    // from this helper only; the calling test is marked as failed but goes on.
    void verifyPrivate(const FrameFile& file, const QByteArray& bytes)
    {
        QVERIFY(file.isWritten());
        QVERIFY(file.isPrivate());
        QCOMPARE(file.readBack(), bytes);
        QCOMPARE(privateFolders().size(), 1);
        const QString folder = m_runtime + QLatin1Char('/') + privateFolders().first();
        QCOMPARE(file.path(), folder + QStringLiteral("/tmp.gif"));
        struct stat st;
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        // The mask drops the file type but keeps the setuid, setgid and sticky bits, so the mode
        // must be exactly 0700.
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        QVERIFY(QFileInfo(file.path()).isFile());
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so rows cannot see
    // each other's files.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_work = m_root->filePath(QStringLiteral("work"));
        m_runtime = m_root->filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(m_work));
        QVERIFY(QDir().mkpath(m_runtime));
    }

    void cleanup()
    {
        if (m_holder) {
            m_holder->kill();  // the last resort; a passing test has ended it already
            m_holder->waitForFinished();
            delete m_holder;
            m_holder = nullptr;
        }
        // Has to come before the reset: the unwritable-folder row takes the write permission away,
        // and without it the entries of a folder cannot be removed.
        QFile::setPermissions(m_work, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_root.reset();
    }

    void writesTmpGifInTheProgramsFolder_data()
    {
        QTest::addColumn<QString>("spelling");  // of the working folder, below the test's root
        QTest::newRow("as it is") << QStringLiteral("work");
        QTest::newRow("through \"..\" with a trailing separator") << QStringLiteral("runtime/../work/");
        QTest::newRow("through a link") << QStringLiteral("link-to-work");
    }

    void writesTmpGifInTheProgramsFolder()
    {
        QFETCH(QString, spelling);
        QVERIFY(QFile::link(m_work, m_root->filePath(QStringLiteral("link-to-work"))));
        // The program's folder keeps its plain spelling, so the two match only if they are
        // compared as places and not as text.
        FrameFilePlaces where = places();
        where.workFolder = m_root->filePath(spelling);
        const QByteArray bytes = frameBytes();
        {
            const FrameFile file(bytes, where);
            QVERIFY(file.isWritten());
            QVERIFY(!file.isPrivate());
            QCOMPARE(QFileInfo(file.path()).canonicalFilePath(), workFile());
            QCOMPARE(describe(workFile()), QStringLiteral("file (1 links): ") + QString::fromLatin1(bytes));
            QCOMPARE(file.readBack(), bytes);
            QVERIFY(privateFolders().isEmpty());
        }
        QCOMPARE(describe(workFile()), QStringLiteral("nothing"));
    }

    void aFileItDidNotMakeIsLeftAlone_data()
    {
        QTest::addColumn<bool>("programsFolder");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("mode");
        // The menu starts the game in the home, where a parent keeps a picture of that name.
        QTest::newRow("a parent's own tmp.gif in the home") << false << QByteArray(2351, 'P') << 0644;
        QTest::newRow("an empty one in the home") << false << QByteArray() << 0600;
        // Here the folder is the right one, so the taken name alone must lead to the private
        // folder.
        QTest::newRow("left by an interrupted run in the program's folder") << true << QByteArray(5000, 'L') << 0600;
    }

    void aFileItDidNotMakeIsLeftAlone()
    {
        QFETCH(bool, programsFolder);
        QFETCH(QByteArray, bytes);
        QFETCH(int, mode);
        {
            QFile there(workFile());
            QVERIFY(there.open(QIODevice::WriteOnly));
            QCOMPARE(there.write(bytes), bytes.size());
        }
        QCOMPARE(::chmod(QFile::encodeName(workFile()).constData(), mode_t(mode)), 0);
        // A file older than the test, so that a write now would show in its time.
        const struct timespec old[2] = {{1700000000, 0}, {1700000000, 0}};
        // Comes after the write, which would set the modification time anew, and before stamp()
        // takes its record.
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(workFile()).constData(), old, AT_SYMLINK_NOFOLLOW), 0);
        const QString before = stamp(workFile());

        FrameFilePlaces where = places();
        if (!programsFolder)
            where.programFolder = m_root->filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(where.programFolder));
        const QByteArray frame = frameBytes();
        {
            const FrameFile file(frame, where);
            verifyPrivate(file, frame);
            QCOMPARE(stamp(workFile()), before);
        }
        QCOMPARE(stamp(workFile()), before);
        QVERIFY(privateFolders().isEmpty());
        QCOMPARE(QDir(m_work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"tmp.gif"});
    }

    void plantedNameIsLeftAlone_data()
    {
        QTest::addColumn<Planted>("planted");
        QTest::newRow("folder") << Planted::Folder;
        QTest::newRow("FIFO") << Planted::Fifo;
        QTest::newRow("symlink to a file") << Planted::LinkToFile;
        QTest::newRow("dangling symlink") << Planted::DanglingLink;
        QTest::newRow("hard link to another file") << Planted::HardLink;
        QTest::newRow("unwritable working folder") << Planted::UnwritableFolder;
        QTest::newRow("nothing there, but not the program's folder") << Planted::NotTheProgramsFolder;
        QTest::newRow("below the program's folder") << Planted::BelowTheProgramsFolder;
    }

    void plantedNameIsLeftAlone()
    {
        QFETCH(Planted, planted);
        const QString target = m_root->filePath(QStringLiteral("precious.txt"));
        {
            QFile precious(target);
            QVERIFY(precious.open(QIODevice::WriteOnly));
            precious.write("keep me");
        }
        FrameFilePlaces where = places();
        switch (planted) {
        case Planted::Folder:
            QVERIFY(QDir().mkpath(workFile() + QStringLiteral("/inside")));
            break;
        case Planted::Fifo:
            QCOMPARE(::mkfifo(QFile::encodeName(workFile()).constData(), 0644), 0);
            break;
        case Planted::LinkToFile:
            QVERIFY(QFile::link(target, workFile()));
            break;
        case Planted::DanglingLink:
            // Creating a file through this link would make not-there.gif; the check near the end
            // shows that this did not happen.
            QVERIFY(QFile::link(m_root->filePath(QStringLiteral("not-there.gif")), workFile()));
            break;
        case Planted::HardLink:
            // Both names lead to one file, so emptying tmp.gif would empty precious.txt too.
            QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(workFile()).constData()), 0);
            break;
        case Planted::UnwritableFolder:
            // Root needs another folder. There both places move to /sys together, so that the
            // refusal comes from the failed creation and not from differing folders.
            if (::geteuid() != 0) {
                QVERIFY(QFile::setPermissions(m_work, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            } else if (QFileInfo(QStringLiteral("/sys")).isDir()) {
                // Permissions do not stop root; sysfs takes no files.
                where.workFolder = where.programFolder = QStringLiteral("/sys");
            } else {
                QSKIP("permissions do not stop root, and there is no /sys");
            }
            break;
        case Planted::NotTheProgramsFolder:
            where.programFolder = m_root->filePath(QStringLiteral("program"));
            QVERIFY(QDir().mkpath(where.programFolder));
            break;
        case Planted::BelowTheProgramsFolder:
            // Spelled through "..", as a folder name may reach it.
            where.programFolder = m_work + QStringLiteral("/../work/");
            // A prefix comparison would accept this one: it lies inside the program's folder but
            // is not that folder.
            QVERIFY(QDir().mkpath(m_work + QStringLiteral("/Beeld")));
            where.workFolder = m_work + QStringLiteral("/Beeld");
            break;
        }
        const QString name = where.workFolder + QStringLiteral("/tmp.gif");
        const QString atName = describe(name);
        const QString atTarget = describe(target);

        const QByteArray bytes = frameBytes();
        {
            const FrameFile file(bytes, where);
            verifyPrivate(file, bytes);
            QCOMPARE(describe(name), atName);
        }
        QCOMPARE(describe(name), atName);
        QCOMPARE(describe(target), atTarget);
        QCOMPARE(describe(m_root->filePath(QStringLiteral("not-there.gif"))), QStringLiteral("nothing"));
        QVERIFY(privateFolders().isEmpty());
    }

    void twoCopiesNeverShare()
    {
        const QByteArray first = frameBytes('1');
        const QByteArray second = frameBytes('2');
        // On the heap so that it can be ended after the second copy, which shows that the
        // destructor of two leaves this one's file in place.
        auto one = std::make_unique<FrameFile>(first, places());
        QVERIFY(!one->isPrivate());
        {
            const FrameFile two(second, places());
            verifyPrivate(two, second);
            QCOMPARE(one->readBack(), first);
        }
        // The second copy left the first one's file alone.
        QCOMPARE(describe(workFile()), QStringLiteral("file (1 links): ") + QString::fromLatin1(first));
        one.reset();
        QCOMPARE(describe(workFile()), QStringLiteral("nothing"));
        QVERIFY(privateFolders().isEmpty());
    }

    void anotherProcessHoldsTheFrameFile()
    {
        // util-linux's flock(1) makes tmp.gif and holds a lock on it until cat ends.
        const QString flockTool = QStandardPaths::findExecutable(QStringLiteral("flock"));
        if (flockTool.isEmpty())
            QSKIP("flock(1) is not installed");
        m_holder = new QProcess;
        m_holder->setWorkingDirectory(m_work);
        // With --no-fork, flock turns into cat instead of starting it as a child, so m_holder is
        // itself the process with the lock. cat waits for its input to end, which keeps the lock
        // until the write channel is closed.
        m_holder->start(flockTool, {QStringLiteral("--exclusive"), QStringLiteral("--no-fork"), QStringLiteral("tmp.gif"),
                                    QStringLiteral("cat")});
        QVERIFY(m_holder->waitForStarted());
        // Probes with a descriptor of its own, since a flock() lock belongs to the open file
        // description: with LOCK_NB the call fails at once while another one holds it. If the
        // probe gets the lock, close() gives it up again.
        const auto heldElsewhere = [this] {
            const int fd = ::open(QFile::encodeName(workFile()).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                return false;
            const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
            return held;
        };
        // waitForStarted() says only that the process runs, not that the file exists or is locked,
        // so this asks again until both are true.
        QTRY_VERIFY_WITH_TIMEOUT(heldElsewhere(), 30000);

        const QByteArray bytes = frameBytes();
        {
            const FrameFile file(bytes, places());
            verifyPrivate(file, bytes);
        }
        // Still there and still empty: neither written by the constructor nor removed by the
        // destructor.
        QCOMPARE(describe(workFile()), QStringLiteral("file (1 links): "));
        QVERIFY(heldElsewhere());

        // Ends cat's input, so that it exits with 0 and the lock goes with it.
        m_holder->closeWriteChannel();
        QVERIFY(m_holder->waitForFinished());
        QCOMPARE(m_holder->exitCode(), 0);
    }

    void privateFolderBase_data()
    {
        QTest::addColumn<bool>("runtimeIsFolder");
        QTest::newRow("the runtime folder") << true;
        QTest::newRow("no runtime folder: the temporary folder") << false;
    }

    void privateFolderBase()
    {
        QFETCH(bool, runtimeIsFolder);
        const QString temp = m_root->filePath(QStringLiteral("temp"));
        QVERIFY(QDir().mkpath(temp));
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray oldTemp = qgetenv("TMPDIR");
        // In the second row the variable names a tmp.gif that does not exist, so it is no folder
        // and TMPDIR must be used.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeIsFolder ? m_runtime : workFile()));
        qputenv("TMPDIR", QFile::encodeName(temp));

        QString used;
        {
            // The empty program's folder rules out the working folder, and the empty third place
            // leaves the base to the environment.
            const FrameFile file(frameBytes(), {m_work, QString(), QString()});
            QVERIFY(file.isPrivate());
            used = file.path();
        }
        // Put back before the checks below, as a failed one returns from the test at once.
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qputenv("TMPDIR", oldTemp);
        QVERIFY2(used.startsWith((runtimeIsFolder ? m_runtime : temp) + QStringLiteral("/kwolte-")), qPrintable(used));
        QVERIFY(!QFileInfo::exists(QFileInfo(used).path()));
    }

    void noPlaceAtAll()
    {
        // The private base does not exist and the empty program's folder rules out tmp.gif, so
        // neither place is left. isPrivate() is false here too, so it does not tell by itself that
        // the working folder was used; isWritten() has to be asked as well.
        const FrameFile file(frameBytes(), {m_work, QString(), m_root->filePath(QStringLiteral("no/such/folder"))});
        QVERIFY(!file.isWritten());
        QVERIFY(!file.isPrivate());
        QVERIFY(file.path().isEmpty());
        QVERIFY(file.readBack().isEmpty());
        QCOMPARE(describe(workFile()), QStringLiteral("nothing"));
    }
};

QTEST_GUILESS_MAIN(TestFrameFile)
#include "tst_FrameFile.moc"

// The real program in odd environments: no screen, a file size limit, a
// scale factor Qt cannot use. It ends with a plain message or plays on; it
// never aborts or dies by a signal.
#include "StartEnvironment.h"

#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

class TestOddEnvironment : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void noDisplay_data();
    void noDisplay();
    void fileSizeLimit();
    void scaleFactor_data();
    void scaleFactor();
};

namespace {

const QString Program = QStringLiteral(KWOLTE_APP_DIR "/kwolte");

// Ends the program however the test ends.
struct Running {
    QProcess process;
    ~Running()
    {
        if (process.state() != QProcess::NotRunning) {
            ::kill(pid_t(process.processId()), SIGKILL);
            process.waitForFinished(5000);
        }
    }
};

// A display number nobody serves here.
QString unservedDisplay()
{
    for (int n = 4700;; ++n) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
}

} // namespace

void TestOddEnvironment::noDisplay_data()
{
    QTest::addColumn<QString>("display");  // empty: unset
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; empty: unset
    QTest::addColumn<bool>("onlyLine");    // nothing but the line (Qt never tried)
    QTest::newRow("no display named") << ""
                                      << "" << true;
    QTest::newRow("a display nobody serves") << unservedDisplay() << "" << false;
    QTest::newRow("xcb chosen, no display") << ""
                                            << "xcb" << false;
}

void TestOddEnvironment::noDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, platform);
    QFETCH(bool, onlyLine);
    Running run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    if (!display.isEmpty())
        env.insert("DISPLAY", display);
    if (!platform.isEmpty())
        env.insert("QT_QPA_PLATFORM", platform);
    run.process.setProcessEnvironment(env);
    run.process.start(Program, {});
    QVERIFY(run.process.waitForFinished(60000));
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), 1);
    const QByteArray err = run.process.readAllStandardError();
    if (onlyLine)
        QCOMPARE(err, QByteArray(kwolte::NoDisplayLine));
    else
        QVERIFY2(err.endsWith(QByteArray(kwolte::NoDisplayLine)), err.constData());
    QVERIFY(run.process.readAllStandardOutput().isEmpty());
}

// A write past `ulimit -f` fails with EFBIG instead of ending the program by
// SIGXFSZ: here the version, written to a file no byte may go into.
void TestOddEnvironment::fileSizeLimit()
{
    QTemporaryDir tmp;
    Running run;
    run.process.setStandardOutputFile(tmp.filePath(QStringLiteral("version.txt")));
    run.process.setChildProcessModifier([] {
        const rlimit none{0, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &none);
    });
    run.process.start(Program, {QStringLiteral("--version")});
    QVERIFY(run.process.waitForFinished(60000));
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), 0);
    QCOMPARE(QFileInfo(tmp.filePath(QStringLiteral("version.txt"))).size(), 0);
}

// The program on Qt's offscreen screen (800 x 600) with QT_SCALE_FACTOR set:
// one it cannot use is ignored with a warning, and the game comes up as far
// as the name question, then ends in order on SIGTERM.
void TestOddEnvironment::scaleFactor_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("warning"); // empty: none
    QTest::newRow("0") << QByteArray("0")
                       << QByteArray("kwolte: QT_SCALE_FACTOR=0 wordt genegeerd: geen eindig getal");
    QTest::newRow("nan") << QByteArray("nan")
                         << QByteArray("kwolte: QT_SCALE_FACTOR=nan wordt genegeerd: geen eindig getal");
    QTest::newRow("100") << QByteArray("100")
                         << QByteArray(
                                "kwolte: QT_SCALE_FACTOR=100 wordt genegeerd: zo groot past het speelveld");
    QTest::newRow("0.5 is the user's choice") << QByteArray("0.5") << QByteArray();
}

void TestOddEnvironment::scaleFactor()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, warning);
    Running run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_SCALE_FACTOR", QString::fromLatin1(value));
    env.insert("QT_LOGGING_RULES", "kwolte.*.debug=true");
    env.insert("QT_MESSAGE_PATTERN", "%{message}");
    env.remove("KWOLTE_ZOOM");
    run.process.setProcessEnvironment(env);
    run.process.start(Program, {});
    QVERIFY(run.process.waitForStarted(10000));
    QByteArray err;
    // Not a measure of speed: only a bound for a program that never gets there.
    const QDeadlineTimer giveUp(240000);
    while (!err.contains("input JE NAAM IS") && run.process.state() == QProcess::Running &&
           !giveUp.hasExpired()) {
        run.process.waitForReadyRead(1000);
        err += run.process.readAllStandardError();
    }
    QCOMPARE(::kill(pid_t(run.process.processId()), SIGTERM), 0);
    QVERIFY(run.process.waitForFinished(60000));
    err += run.process.readAllStandardError();
    QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process.exitCode(), 0);
    QVERIFY2(err.contains("input JE NAAM IS"), err.constData());
    if (warning.isEmpty())
        QVERIFY2(!err.contains("QT_SCALE_FACTOR"), err.constData());
    else
        QVERIFY2(err.startsWith(warning) || err.contains('\n' + warning), err.constData());
}

QTEST_GUILESS_MAIN(TestOddEnvironment)
#include "tst_oddenvironment.moc"

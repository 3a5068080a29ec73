// The end on SIGTERM, SIGINT and SIGHUP, through a helper that ends as the
// program does and can be made to hang where the program might: in order
// when it can, forced by the watchdog when it cannot, and never changed by a
// signal that comes while the program ends on its own.
#include <QProcess>
#include <QTest>

#include <csignal>

class TestEndSignals : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void end_data();
    void end();
};

namespace {

enum class Hang { Nowhere, Running, Teardown };

QByteArray nextLine(QProcess& probe)
{
    while (!probe.canReadLine() && probe.state() == QProcess::Running)
        probe.waitForReadyRead(1000);
    return probe.readLine();
}

} // namespace

Q_DECLARE_METATYPE(Hang)

void TestEndSignals::end_data()
{
    QTest::addColumn<int>("graceMs");
    QTest::addColumn<Hang>("hang");
    QTest::addColumn<bool>("endsItself");            // a line on its input ends the event loop
    QTest::addColumn<QList<int>>("running");         // signals sent once the event loop runs ...
    QTest::addColumn<QList<int>>("teardownSignals"); // ... and once it has ended
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("forced");

    // The watchdog's time is long where the end must come in order, short where it must not.
    const int Long = 60000, Short = 1000;
    QTest::newRow("SIGTERM: in order")
        << Long << Hang::Nowhere << false << QList<int>{SIGTERM} << QList<int>{} << 0 << false;
    QTest::newRow("SIGINT: in order")
        << Long << Hang::Nowhere << false << QList<int>{SIGINT} << QList<int>{} << 0 << false;
    QTest::newRow("SIGHUP: in order")
        << Long << Hang::Nowhere << false << QList<int>{SIGHUP} << QList<int>{} << 0 << false;
    QTest::newRow("300 signals at once: in order")
        << Long << Hang::Nowhere << false << QList<int>(300, SIGTERM) << QList<int>{} << 0 << false;
    QTest::newRow("signals during the own end change nothing")
        << Long << Hang::Nowhere << true << QList<int>{} << QList<int>{SIGINT, SIGTERM, SIGHUP, SIGINT} << 0
        << false;
    QTest::newRow("signals during the end they started change nothing")
        << Long << Hang::Nowhere << false << QList<int>{SIGTERM} << QList<int>{SIGINT, SIGHUP} << 0 << false;
    QTest::newRow("interface thread stuck: SIGTERM forces the end")
        << Short << Hang::Running << false << QList<int>{SIGTERM} << QList<int>{} << 128 + SIGTERM << true;
    QTest::newRow("interface thread stuck: SIGHUP forces the end")
        << Short << Hang::Running << false << QList<int>{SIGHUP} << QList<int>{} << 128 + SIGHUP << true;
    QTest::newRow("the end SIGINT started hangs: forced")
        << Short << Hang::Teardown << false << QList<int>{SIGINT} << QList<int>{} << 128 + SIGINT << true;
    QTest::newRow("the own end hangs: SIGTERM forces it")
        << Short << Hang::Teardown << true << QList<int>{} << QList<int>{SIGTERM} << 128 + SIGTERM << true;
}

void TestEndSignals::end()
{
    QFETCH(int, graceMs);
    QFETCH(Hang, hang);
    QFETCH(bool, endsItself);
    QFETCH(QList<int>, running);
    QFETCH(QList<int>, teardownSignals);
    QFETCH(int, status);
    QFETCH(bool, forced);

    QProcess probe;
    const auto endProbe = qScopeGuard([&probe] {
        if (probe.state() != QProcess::NotRunning) {
            ::kill(pid_t(probe.processId()), SIGKILL);
            probe.waitForFinished(5000);
        }
    });
    probe.start(
        QStringLiteral(KWOLTE_ENDSIGNALS_PROBE),
        {QString::number(graceMs), hang == Hang::Running ? QStringLiteral("stuck") : QStringLiteral("run")});
    QVERIFY2(probe.waitForStarted(10000), qPrintable(probe.errorString()));
    QCOMPARE(nextLine(probe), QByteArray("ready\n"));
    const auto pid = pid_t(probe.processId());

    // The watchdog counts from the first signal.
    QElapsedTimer sinceSignal;
    const auto send = [&](int s) {
        if (!sinceSignal.isValid())
            sinceSignal.start();
        return ::kill(pid, s);
    };
    if (endsItself)
        probe.write("end\n");
    for (int s : running)
        QCOMPARE(send(s), 0);
    if (hang != Hang::Running) {
        QCOMPARE(nextLine(probe), QByteArray("teardown\n"));
        for (int s : teardownSignals)
            QCOMPARE(send(s), 0);
        if (hang == Hang::Nowhere)
            probe.write("\n"); // the teardown is done
    }

    // However long the machine takes: only the watchdog's own time decides.
    QVERIFY2(probe.waitForFinished(120000), "the probe did not end");
    const qint64 took = sinceSignal.isValid() ? sinceSignal.elapsed() : 0;
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), status);
    const QByteArray err = probe.readAllStandardError();
    if (forced) {
        QVERIFY2(err.startsWith("kwolte: na SIG") && err.contains("niet binnen 1 s netjes gestopt") &&
                     err.endsWith('\n') && err.count('\n') == 1,
                 err.constData());
        // Forced at the end of its grace: not before, and not long after.
        QVERIFY2(took >= graceMs - 50 && took < graceMs + 4000, qPrintable(QStringLiteral("%1 ms").arg(took)));
    } else {
        QVERIFY2(err.isEmpty(), err.constData());
    }
}

QTEST_GUILESS_MAIN(TestEndSignals)
#include "tst_endsignals.moc"

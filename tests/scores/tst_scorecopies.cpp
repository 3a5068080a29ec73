// Two copies of the program on one top ten, checking at the same moments.
#include "ScoreFile.h"
#include "ScoreTable.h"

#include <QProcess>
#include <QTest>

#include <csignal>

using namespace kwolte;

class ScoreCopiesTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void twoCopiesLoseNothing();
};

// Each copy plays one series of 100 checks, its score growing by one at every
// check, at the same moments as the other. Its one entry moves up at every
// check; a copy that saved over the other's last save would take the other's
// entry back to an older score, and the other's next check would enter a
// second entry beside it. So the file ends with exactly the two entries at
// 100 and nothing else.
void ScoreCopiesTest::twoCopiesLoseNothing()
{
    constexpr int Checks = 100;
    constexpr int IntervalMs = 20;
    QTemporaryDir tmp;
    const QStringList names{QStringLiteral("Ann"), QStringLiteral("Bo")};
    // Far enough ahead that both have started, on a loaded machine too.
    const qint64 first = QDateTime::currentMSecsSinceEpoch() + 1500;

    QProcess copies[2];
    const auto endCopies = qScopeGuard([&copies] {
        for (QProcess& copy : copies) {
            if (copy.state() != QProcess::NotRunning) {
                ::kill(pid_t(copy.processId()), SIGKILL);
                copy.waitForFinished(5000);
            }
        }
    });
    for (int i = 0; i < 2; ++i) {
        copies[i].start(QStringLiteral(KWOLTE_SCORECHECKER),
                        {tmp.path(), names[i], QString::number(first), QString::number(IntervalMs),
                         QString::number(Checks)});
        QVERIFY2(copies[i].waitForStarted(10000), qPrintable(copies[i].errorString()));
    }
    for (QProcess& copy : copies) {
        QVERIFY(copy.waitForFinished(120000));
        qInfo("%s: %s", qPrintable(copy.program()), copy.readAllStandardOutput().trimmed().constData());
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 0);
    }

    ScoreTable table;
    QVERIFY(ScoreFile::read(tmp.filePath(QStringLiteral("Data/scores1.dat")), table));
    QStringList entries;
    for (int slot = 1; slot <= ScoreTable::Slots; ++slot) {
        if (!table.name(slot).isEmpty())
            entries << QStringLiteral("%1 %2 %3")
                           .arg(table.name(slot))
                           .arg(table.score(slot))
                           .arg(table.level(slot));
    }
    entries.sort();
    QCOMPARE(entries, QStringList({"Ann 100 1", "Bo 100 1"}));
}

QTEST_GUILESS_MAIN(ScoreCopiesTest)
#include "tst_scorecopies.moc"

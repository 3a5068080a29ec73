#include "HistoryDatabase.h"
#include "HistoryReader.h"
#include "HistoryWriter.h"

#include <QSqlQuery>
#include <QtTest>

using namespace kwolte;

namespace {

ExerciseRecord exercise(int number)
{
    ExerciseRecord e;
    e.child = QStringLiteral("Lot");
    e.playedAt = QDateTime(QDate(2026, 2, 3), QTime(16, 5, number), Qt::UTC);
    e.series = QStringLiteral("reeks-1");
    e.number = number;
    e.symbol = QStringLiteral("4");
    e.trueCount = 3;
    e.answer = QStringLiteral("3");
    e.right = true;
    e.points = 2;
    e.tookMs = 1000 * number;
    return e;
}

QList<int> numbersIn(const QString& file)
{
    HistoryDatabase db(file);
    QList<int> numbers;
    for (const ExerciseRecord& e : HistoryReader(db).exercises())
        numbers << e.number;
    return numbers;
}

} // namespace

class HistoryWriterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storesInTheOrderPlayed();
    void nothingHappensBeforeTheFirstExercise();
    void lockedExercisesWaitForTheNextOne();
    void theEndStoresWhatWaits();
};

void HistoryWriterTest::storesInTheOrderPlayed()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("Data/kwolte.sqlite");
    HistoryWriter writer(file);
    for (int i = 1; i <= 10; ++i)
        writer.record(exercise(i));
    writer.waitUntilTried();
    QCOMPARE(numbersIn(file), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// Opening the database is the thread's business, and only once there is
// something to keep: a game nobody played leaves no file.
void HistoryWriterTest::nothingHappensBeforeTheFirstExercise()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("Data/kwolte.sqlite");
    {
        HistoryWriter writer(file);
        writer.waitUntilTried();
    }
    QVERIFY(!QFileInfo::exists(tmp.filePath("Data")));
}

// Another copy of the program holds the file: what could not be stored is
// tried again with the next exercise, in order.
void HistoryWriterTest::lockedExercisesWaitForTheNextOne()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    HistoryDatabase other(file);
    QVERIFY(other.open());
    QSqlDatabase holder = other.connection();
    QVERIFY(holder.transaction());
    QVERIFY(QSqlQuery(holder).exec("DELETE FROM exercise"));

    HistoryWriter writer(file, 100);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bleef bezet"));
    writer.record(exercise(1));
    writer.record(exercise(2));
    writer.waitUntilTried();
    QVERIFY(holder.rollback());
    QCOMPARE(numbersIn(file), QList<int>());
    writer.record(exercise(3));
    writer.waitUntilTried();
    QCOMPARE(numbersIn(file), QList<int>({1, 2, 3}));
}

void HistoryWriterTest::theEndStoresWhatWaits()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("kwolte.sqlite");
    {
        HistoryWriter writer(file);
        for (int i = 1; i <= 5; ++i)
            writer.record(exercise(i));
    }
    QCOMPARE(numbersIn(file), QList<int>({1, 2, 3, 4, 5}));
}

QTEST_GUILESS_MAIN(HistoryWriterTest)
#include "tst_historywriter.moc"

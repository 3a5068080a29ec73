// The play history's library is loaded once the first window is on screen,
// not before: the first window does not wait for Qt SQL and SQLite. Through
// it, an exercise is stored; without it, the game plays on.
#include "ExerciseBuilder.h"
#include "LazyPlayHistory.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace kwolte;

namespace {

// Looks in the process's own memory map on Linux, which shows whether the library is really
// loaded, independent of what loaded() reports. An unreadable map counts as not loaded.
bool libraryMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(PlayHistoryLibraryFile);
}

ExerciseRecord exercise(int number)
{
    return rightExercise(QStringLiteral("Robot"), QStringLiteral("s1"), number, QDateTime::currentDateTimeUtc());
}

// Counts over a connection of its own; -1 means the file could not be opened or queried, which
// differs from an empty table.
int storedExercises(const QString& file)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(file);
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT COUNT(*) FROM exercise")) && query.next())
            count = query.value(0).toInt();
    }
    // The database and query objects must be gone first, hence the block above: Qt warns about
    // removing a connection that is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return count;
}

} // namespace

class TestLazyPlayHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the slots in this order. This one comes first because it needs a process in
    // which the library has not been loaded yet.
    void loadedOnceTheFirstWindowIsShown();
    void anExerciseIsStoredThroughTheLibrary();
    void withoutTheLibraryThePlayGoesOn();
};

void TestLazyPlayHistory::loadedOnceTheFirstWindowIsShown()
{
    QTemporaryDir home;
    LazyPlayHistory history(QStringLiteral(KWOLTE_LIBRARY_FOLDER), {home.filePath(QStringLiteral("kwolte.sqlite")), {}, {}});
    history.loadWhenFirstShown(*qApp);
    // Gives a load that was queued too early the chance to happen, so the two checks below would
    // catch it.
    QCoreApplication::processEvents();
    QVERIFY(!history.loaded());
    QVERIFY(!libraryMapped());

    QWidget window;
    window.show();
    // Keeps the event loop running while it waits, as the load follows the showing of the window
    // and need not be done when show() returns.
    QTRY_VERIFY(history.loaded());
    QVERIFY(libraryMapped());
}

void TestLazyPlayHistory::anExerciseIsStoredThroughTheLibrary()
{
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("kwolte.sqlite"));
    {
        LazyPlayHistory history(QStringLiteral(KWOLTE_LIBRARY_FOLDER), {file, {}, {}});
        history.record(exercise(1));  // before any window: loads it now
        QVERIFY(history.loaded());
        history.record(exercise(2));
        history.finish();
    }  // waits for the writer
    QCOMPARE(storedExercises(file), 2);
}

void TestLazyPlayHistory::withoutTheLibraryThePlayGoesOn()
{
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("kwolte.sqlite"));
    // The fresh home folder is given as the library folder, so load() finds nothing there.
    // Recording and finishing must then do nothing, not even create the database file.
    LazyPlayHistory history(home.path(), {file, {}, {}});
    history.load();
    QVERIFY(!history.loaded());
    history.record(exercise(1));
    history.finish();
    QVERIFY(!QFile::exists(file));
}

QTEST_MAIN(TestLazyPlayHistory)
#include "tst_lazyplayhistory.moc"

// The class server's SQL as a school loads it, against a real PostgreSQL:
// who may add, read and remove what.
#include "PgServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

// Tries the rights that the SQL of the class server grants, with real logins: computers add
// exercises for their own class, teachers read and remove those of their classes, and everything
// else is refused. Each test logs in through as, works with that connection, and checks the
// outcome through stored, which counts as administrator. There is no clean-up between tests: a
// test that needs an empty table empties it itself, and loadingAgainKeepsEverything relies on rows
// left before it.
struct Exercise {
    // Made anew for each object, so inserting one object twice is a resend, while two objects are
    // two exercises.
    QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString klass;
    QString child = QStringLiteral("Anna");
    int number = 1;
};

// Gives the error of the insert. A row whose id is already there is skipped by ON CONFLICT DO
// NOTHING and counts as NoError. The computer is not named, so the server has to fill it in.
QSqlError insert(QSqlDatabase& db, const Exercise& e)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO kwolte.exercise (id, class, series_id, exercise_no, child, played_at, kind, cells,"
        " time_limit, symbol, true_count, answer, is_right, points, took_ms)"
        " VALUES (?, ?, 'reeks', ?, ?, '2026-12-18 10:00:00+01', 'cijfers', 25, 0, '3', 4, '4', true, 1, 3000)"
        " ON CONFLICT DO NOTHING"));
    q.addBindValue(e.id);
    q.addBindValue(e.klass);
    // Values are bound by position: the number goes before the child, unlike the order of the
    // fields in Exercise.
    q.addBindValue(e.number);
    q.addBindValue(e.child);
    q.exec();
    return q.lastError();
}

} // namespace

class KlasServerTest : public QObject {
    Q_OBJECT

private:
    PgServer m_server;
    // Gives each connection a name of its own, as Qt replaces a connection when its name is used
    // again. The last number also tells cleanupTestCase how many to remove.
    int m_connections = 0;

    // Counts up for a refused login too. The connection may come back closed, so callers check
    // isOpen.
    QSqlDatabase as(const QString& role, const QString& password)
    {
        return m_server.connect(QStringLiteral("c%1").arg(++m_connections), role, password);
    }

    // Asks as administrator, because a computer's login may not read the table at all. Gives -1
    // when the query fails.
    int stored(const QString& where)
    {
        QString out;
        if (!m_server.admin(QStringLiteral("SELECT count(*) FROM kwolte.exercise WHERE ") + where, &out))
            return -1;
        return out.trimmed().toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (PgServer::binDir().isEmpty())
            QSKIP("PostgreSQL is not installed here (scripts/setup.sh installs it)");
        QVERIFY2(m_server.setUp(), qPrintable(m_server.error()));
        QVERIFY2(m_server.admin(QStringLiteral(
                     "INSERT INTO kwolte.class (name) VALUES ('1A'), ('1B'), ('2A')")),
                 qPrintable(m_server.error()));
        QVERIFY(m_server.addComputer(QStringLiteral("pc-1a"), QStringLiteral("geheim-1a"), QStringLiteral("1A")));
        QVERIFY(m_server.addComputer(QStringLiteral("pc-1b"), QStringLiteral("geheim-1b"), QStringLiteral("1B")));
        QVERIFY(m_server.addTeacher(QStringLiteral("juf.els"), QStringLiteral("els"), {QStringLiteral("1A")}));
        // The only teacher with two classes. 2A has no computer and gets no exercises, so it shows
        // that an empty class adds nothing to what he sees.
        QVERIFY(m_server.addTeacher(QStringLiteral("meester.jan"), QStringLiteral("jan"),
                                    {QStringLiteral("1B"), QStringLiteral("2A")}));
    }

    void aResentExerciseIsStoredOnce()
    {
        QSqlDatabase pc = as(QStringLiteral("pc-1a"), QStringLiteral("geheim-1a"));
        QVERIFY2(pc.isOpen(), qPrintable(pc.lastError().text()));
        Exercise e;
        e.klass = QStringLiteral("1A");
        e.child = QStringLiteral("Resend");
        // The same object and so the same id three times; the second and third must pass without
        // an error.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(insert(pc, e).type(), QSqlError::NoError);
        QCOMPARE(stored(QStringLiteral("child = 'Resend'")), 1);
        // The insert named no computer, so this name can only come from the login.
        QCOMPARE(stored(QStringLiteral("child = 'Resend' AND computer = 'pc-1a'")), 1);
    }

    void aComputerReadsNothing_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("its exercises") << "SELECT count(*) FROM kwolte.exercise";
        QTest::newRow("the classes") << "SELECT * FROM kwolte.class";
        QTest::newRow("the teachers") << "SELECT * FROM kwolte.teacher_class";
        QTest::newRow("changing one") << "UPDATE kwolte.exercise SET points = 9";
        QTest::newRow("removing") << "DELETE FROM kwolte.exercise";
    }
    void aComputerReadsNothing()
    {
        QFETCH(QString, sql);
        QSqlDatabase pc = as(QStringLiteral("pc-1a"), QStringLiteral("geheim-1a"));
        QVERIFY(pc.isOpen());
        QSqlQuery q(pc);
        QVERIFY(!q.exec(sql));
        // The text matters: a right that is missing gives this error, whereas a row policy would
        // hide the rows and let the SELECT succeed with a count of 0.
        QVERIFY2(q.lastError().text().contains(QLatin1String("permission denied")), qPrintable(q.lastError().text()));
    }

    void aComputerAddsOnlyForItsOwnClass()
    {
        QSqlDatabase pc = as(QStringLiteral("pc-1b"), QStringLiteral("geheim-1b"));
        QVERIFY(pc.isOpen());
        Exercise other;
        other.klass = QStringLiteral("1A");
        other.child = QStringLiteral("Stranger");
        const QSqlError refused = insert(pc, other);
        QVERIFY(refused.type() != QSqlError::NoError);
        // The computer does have the right to insert, so it must be the policy on the class that
        // refuses this row.
        QVERIFY2(refused.text().contains(QLatin1String("row-level security")), qPrintable(refused.text()));
        // Nor under another computer's name.
        QSqlQuery q(pc);
        // The class is right this time and only the computer is false, so this tries the other
        // half of the rule.
        QVERIFY(!q.exec(QStringLiteral(
            "INSERT INTO kwolte.exercise (id, class, computer, series_id, exercise_no, child, played_at, kind,"
            " cells, time_limit, symbol, true_count, answer, is_right, points, took_ms) VALUES"
            " (gen_random_uuid(), '1B', 'pc-1a', 's', 1, 'Stranger', now(), 'cijfers', 25, 0, '3', 4, '4',"
            " true, 1, 3000)")));
        QCOMPARE(stored(QStringLiteral("child = 'Stranger'")), 0);
    }

    // Each teacher sees the classes given to them and no row of another.
    void aTeacherSeesOnlyTheirClasses_data()
    {
        QTest::addColumn<QString>("teacher");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("seen");
        QTest::newRow("one class") << "juf.els" << "els" << "1A:Ella";
        QTest::newRow("two classes") << "meester.jan" << "jan" << "1B:Bram";
    }
    void aTeacherSeesOnlyTheirClasses()
    {
        QFETCH(QString, teacher);
        QFETCH(QString, password);
        QFETCH(QString, seen);
        // Earlier tests leave rows behind, and the list below must match exactly.
        QVERIFY(m_server.admin(QStringLiteral("DELETE FROM kwolte.exercise")));
        QSqlDatabase a = as(QStringLiteral("pc-1a"), QStringLiteral("geheim-1a"));
        QSqlDatabase b = as(QStringLiteral("pc-1b"), QStringLiteral("geheim-1b"));
        Exercise ella{QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("1A"), QStringLiteral("Ella")};
        Exercise bram{QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("1B"), QStringLiteral("Bram")};
        QCOMPARE(insert(a, ella).type(), QSqlError::NoError);
        QCOMPARE(insert(b, bram).type(), QSqlError::NoError);

        QSqlDatabase db = as(teacher, password);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        // There is no WHERE: whatever is missing from the result was held back by the server.
        QVERIFY2(q.exec(QStringLiteral("SELECT class || ':' || child FROM kwolte.exercise")),
                 qPrintable(q.lastError().text()));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        // The whole list is compared, so one extra row of another class fails as surely as a
        // missing one.
        QCOMPARE(rows, QStringList{seen});
        // A teacher adds nothing.
        QVERIFY(insert(db, Exercise{QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("1A")}).type()
                != QSqlError::NoError);
    }

    // The right to be forgotten: one statement, within the teacher's own classes.
    void aTeacherRemovesAChildOfTheirClass()
    {
        QVERIFY(m_server.admin(QStringLiteral("DELETE FROM kwolte.exercise")));
        QSqlDatabase a = as(QStringLiteral("pc-1a"), QStringLiteral("geheim-1a"));
        QSqlDatabase b = as(QStringLiteral("pc-1b"), QStringLiteral("geheim-1b"));
        // The same child name and numbers in both classes, so that only the class tells the rows
        // apart.
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(insert(a, Exercise{QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("1A"),
                                        QStringLiteral("Noor"), n}).type(), QSqlError::NoError);
            QCOMPARE(insert(b, Exercise{QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("1B"),
                                        QStringLiteral("Noor"), n}).type(), QSqlError::NoError);
        }
        QSqlDatabase jan = as(QStringLiteral("meester.jan"), QStringLiteral("jan"));
        QSqlQuery q(jan);
        QVERIFY(q.exec(QStringLiteral("DELETE FROM kwolte.exercise WHERE class = '1A' AND child = 'Noor'")));
        // Rows of another class are invisible to him, so the DELETE succeeds and removes nothing.
        // A computer's DELETE, in contrast, is refused with an error.
        QCOMPARE(q.numRowsAffected(), 0);
        QVERIFY(q.exec(QStringLiteral("DELETE FROM kwolte.exercise WHERE class = '1B' AND child = 'Noor'")));
        QCOMPARE(q.numRowsAffected(), 3);
        // Counted as administrator, since jan himself would see none of 1A whether they were there
        // or not.
        QCOMPARE(stored(QStringLiteral("child = 'Noor' AND class = '1A'")), 3);
        QCOMPARE(stored(QStringLiteral("child = 'Noor' AND class = '1B'")), 0);
    }

    void loadingAgainKeepsEverything()
    {
        // Test functions run in the order of their declaration, so these are the three rows of
        // Noor in 1A that the test before this one left.
        const int before = stored(QStringLiteral("true"));
        QVERIFY(before > 0);
        QVERIFY2(m_server.loadFile(QStringLiteral(KWOLTE_SOURCE_DIR "/server/kwolte-klas.sql")),
                 qPrintable(m_server.error()));
        QCOMPARE(stored(QStringLiteral("true")), before);
        QString version;
        QVERIFY(m_server.admin(QStringLiteral("SELECT version FROM kwolte.schema_version"), &version));
        // One row is expected: a second load that added another version row would no longer equal
        // "1".
        QCOMPARE(version.trimmed(), QStringLiteral("1"));
        // The rights hold after the second load as after the first.
        QSqlDatabase pc = as(QStringLiteral("pc-1a"), QStringLiteral("geheim-1a"));
        QVERIFY(!QSqlQuery(pc).exec(QStringLiteral("SELECT 1 FROM kwolte.exercise")));
    }

    void aWrongPasswordIsRefused()
    {
        QSqlDatabase pc = as(QStringLiteral("pc-1a"), QStringLiteral("niet-dit"));
        QVERIFY(!pc.isOpen());
        // Tells a refused password apart from a server that cannot be reached, which would leave
        // the connection closed as well.
        QVERIFY2(pc.lastError().text().contains(QLatin1String("password authentication failed")),
                 qPrintable(pc.lastError().text()));
        QVERIFY(!pc.lastError().text().contains(QLatin1String("niet-dit")));
    }

    void cleanupTestCase()
    {
        // The copies that the tests held are gone by now, as removeDatabase requires. Names run
        // from c1, because as counts up before it uses the number.
        for (int i = 1; i <= m_connections; ++i)
            QSqlDatabase::removeDatabase(QStringLiteral("c%1").arg(i));
        if (m_server.isRunning())
            QVERIFY2(m_server.stop(), qPrintable(m_server.error()));
    }
};

// Only SQL is tested, so no QApplication and no display are needed.
QTEST_GUILESS_MAIN(KlasServerTest)
#include "tst_klasserver.moc"

// Where the user's folders lie when HOME is odd: never at the file system's root.
#include "UserHome.h"

#include <QTest>

using namespace kwolte;

// Two table-driven tests. homeFolder() is given both candidate homes as arguments and needs no
// environment, while userLocation() reads HOME and XDG_DATA_HOME itself, so that test has to
// change the process environment and put it back.
class TestUserHome : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void homeFolder_data();
    void homeFolder();
    void userLocation_data();
    void userLocation();
};

void TestUserHome::homeFolder_data()
{
    QTest::addColumn<QByteArray>("home");     // empty: HOME unset
    QTest::addColumn<QByteArray>("password"); // the password database's home
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("HOME set") << QByteArray("/home/ann") << QByteArray("/home/bo") << QByteArray("/home/ann");
    QTest::newRow("HOME unset") << QByteArray() << QByteArray("/home/bo") << QByteArray("/home/bo");
    // A HOME of "/" counts as no home, just like an unset or relative one: the password database's
    // home is taken instead.
    QTest::newRow("HOME the root") << QByteArray("/") << QByteArray("/home/bo") << QByteArray("/home/bo");
    QTest::newRow("HOME relative") << QByteArray("ann") << QByteArray("/home/bo") << QByteArray("/home/bo");
    QTest::newRow("no home anywhere") << QByteArray() << QByteArray() << QByteArray();
    // Written as "//" the root is still the root. With no other candidate left the result is
    // empty, never a path at the root.
    QTest::newRow("the password home the root too") << QByteArray() << QByteArray("//") << QByteArray();
}

void TestUserHome::homeFolder()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, expected);
    QCOMPARE(kwolte::homeFolder(home, password), expected);
}

void TestUserHome::userLocation_data()
{
    QTest::addColumn<QByteArray>("home");     // empty: unset
    QTest::addColumn<QByteArray>("dataHome"); // XDG_DATA_HOME; empty: unset
    QTest::addColumn<QString>("expected");
    QTest::newRow("a home") << QByteArray("/home/ann") << QByteArray() << "/home/ann/.local/share";
    // Without a usable home the answer is empty rather than "/.local/share".
    QTest::newRow("HOME unset: none") << QByteArray() << QByteArray() << "";
    QTest::newRow("HOME the root: none") << QByteArray("/") << QByteArray() << "";
    QTest::newRow("HOME relative: none") << QByteArray("ann") << QByteArray() << "";
    QTest::newRow("HOME unset, XDG_DATA_HOME set: that one")
        << QByteArray() << QByteArray("/srv/kwolte") << "/srv/kwolte";
}

void TestUserHome::userLocation()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, dataHome);
    QFETCH(QString, expected);
    // qgetenv() gives a null array for an unset variable and an empty one for a variable set to
    // nothing; the guard below relies on that difference for XDG_DATA_HOME.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    // A failing QCOMPARE returns from the function at once, so the restoring is left to a scope
    // guard, which runs on that path too.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome);
    });
    if (home.isEmpty())
        qunsetenv("HOME");
    else
        qputenv("HOME", home);
    if (dataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
    QCOMPARE(kwolte::userLocation(QStandardPaths::GenericDataLocation), expected);
}

QTEST_GUILESS_MAIN(TestUserHome)
#include "tst_userhome.moc"

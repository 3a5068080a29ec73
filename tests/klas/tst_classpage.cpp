// The parents' "Klas" page: what "Verbinding testen" says for each thing a
// school can get wrong, against a real PostgreSQL, typed and clicked as a
// parent or a teacher does.
#include "ClassPage.h"
#include "Clicks.h"
#include "PgServer.h"
#include "StartSettings.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace kwolte;

// Types a service name and a class into ClassPage, presses the test button and compares the words
// shown with what that combination should give. initTestCase prepares the logins and service
// entries, the good ones and the faulty ones, and each row of testingSaysWhatIsWrong_data picks
// one by its service name. Each run has its own temporary folder, so the settings file the page
// writes can be read back afterwards. halfAClassIsNotSaved covers input that must leave no
// settings file behind.
class ClassPageTest : public QObject {
    Q_OBJECT

private:
    PgServer m_server;
    // Takes m_server when it is built, so it has to stay declared below it.
    PgServiceFiles m_libpq{m_server};  // the service and password files, as a school hands them out


private Q_SLOTS:
    void initTestCase()
    {
        if (PgServer::binDir().isEmpty())
            QSKIP("PostgreSQL is not installed here (scripts/setup.sh installs it)");
        QVERIFY2(m_server.setUp(), qPrintable(m_server.error()));
        QVERIFY(m_server.admin(QStringLiteral("INSERT INTO kwolte.class (name) VALUES ('1A'), ('1B')")));
        QVERIFY(m_server.addComputer(QStringLiteral("pc-1a"), QStringLiteral("a-geheim"), QStringLiteral("1A")));
        QVERIFY(m_server.addComputer(QStringLiteral("pc-1b"), QStringLiteral("b-geheim"), QStringLiteral("1B")));
        // The server knows this computer by the password "nieuw", while the service
        // "oud-wachtwoord" below hands out "oud".
        QVERIFY(m_server.addComputer(QStringLiteral("pc-oud"), QStringLiteral("nieuw"), QStringLiteral("1A")));
        QVERIFY(m_server.addTeacher(QStringLiteral("juf.els"), QStringLiteral("els"), {QStringLiteral("1A")}));
        // A role that can log in but is enrolled neither as a computer nor as a teacher, so the
        // connection succeeds and the rights are what fails.
        QVERIFY(m_server.admin(QStringLiteral("CREATE ROLE ouder LOGIN PASSWORD 'ouder'")));
        QVERIFY(m_libpq.add(QStringLiteral("klas-1a"), QStringLiteral("pc-1a"), QStringLiteral("a-geheim")));
        QVERIFY(m_libpq.add(QStringLiteral("klas-1b"), QStringLiteral("pc-1b"), QStringLiteral("b-geheim")));
        QVERIFY(m_libpq.add(QStringLiteral("oud-wachtwoord"), QStringLiteral("pc-oud"), QStringLiteral("oud")));
        QVERIFY(m_libpq.add(QStringLiteral("juf"), QStringLiteral("juf.els"), QStringLiteral("els")));
        QVERIFY(m_libpq.add(QStringLiteral("ouder"), QStringLiteral("ouder"), QStringLiteral("ouder")));
        // The login of "klas-1a" again, but led to the database "postgres", where the tables of
        // Kwolte were never loaded.
        QVERIFY(m_libpq.add(QStringLiteral("lege-databank"), QStringLiteral("pc-1a"), QStringLiteral("a-geheim"),
                   QStringLiteral("postgres")));
        QVERIFY(m_libpq.add(QStringLiteral("geen-server"), QStringLiteral("pc-1a"), QStringLiteral("a-geheim"),
                            QStringLiteral("kwolte"), m_libpq.folder() + QStringLiteral("/nergens")));
        m_libpq.useForThisProcess();
    }

    void testingSaysWhatIsWrong_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("klass");
        QTest::addColumn<QString>("says");
        QTest::newRow("all well") << "klas-1a" << "1A"
                                  << "De verbinding werkt: deze computer bewaart de oefeningen ook voor klas \"1A\".";
        QTest::newRow("a teacher") << "juf" << "1A" << "De verbinding werkt: u bent leerkracht van klas \"1A\".";
        QTest::newRow("no server") << "geen-server" << "1A" << "De klasserver is niet te bereiken.";
        QTest::newRow("an old password") << "oud-wachtwoord" << "1A" << "De klasserver weigert de aanmelding";
        // Never added to the service file, so libpq cannot even find out where to connect.
        QTest::newRow("no such service") << "klas-9z" << "1A" << "De dienst \"klas-9z\" staat niet in pg_service.conf.";
        // Login and password are good, but pc-1b was enrolled for 1B while 1A is typed.
        QTest::newRow("another class") << "klas-1b" << "1A"
                                       << "ingeschreven bij klas \"1B\", niet bij klas \"1A\".";
        QTest::newRow("a teacher of another class") << "juf" << "1B" << "geen leerkracht van klas \"1B\"";
        QTest::newRow("no rights") << "ouder" << "1A" << "niet het recht";
        QTest::newRow("no tables of ours") << "lege-databank" << "1A"
                                           << "geen tabellen van Kwolte, of tabellen van een andere versie";
    }
    void testingSaysWhatIsWrong()
    {
        QFETCH(QString, service);
        QFETCH(QString, klass);
        QFETCH(QString, says);
        QTemporaryDir home;
        const QString settings = home.filePath(QStringLiteral("kwolte.conf"));
        ClassPage page(settings, home.filePath(QStringLiteral("kwolte.sqlite")));
        page.show();
        auto* status = page.findChild<QLabel*>(QStringLiteral("classStatus"));
        // Typed key by key instead of set with setText, so that whatever the field does to typed
        // input takes part in the test.
        QTest::keyClicks(page.findChild<QLineEdit*>(QStringLiteral("classService")), service);
        QTest::keyClicks(page.findChild<QLineEdit*>(QStringLiteral("className")), klass);
        QVERIFY(clickNamed(&page, "classTest"));
        // The test runs on after the click; until it has an outcome the label holds this text.
        QTRY_VERIFY_WITH_TIMEOUT(!status->text().startsWith(QLatin1String("De klasserver wordt geprobeerd")), 30000);
        QVERIFY2(status->text().contains(says), qPrintable(status->text()));
        // "geheim" catches both a-geheim and b-geheim. "els" is also part of the login juf.els, so
        // that name may not show either. Bare "oud" would also match the service name
        // "oud-wachtwoord", hence the line end behind it.
        for (const char* secret : {"geheim", "els", "oud\n", "nieuw"})
            QVERIFY2(!status->text().contains(QLatin1String(secret)), secret);

        // Kept for the game, without any password.
        const StartSettings kept = StartSettings::read(settings);
        // Checked for every row, so what was typed is kept even when the connection failed.
        QCOMPARE(kept.classService, service);
        QCOMPARE(kept.className, klass);
        QFile file(settings);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read as raw bytes, since StartSettings would show only the fields it knows.
        const QByteArray text = file.readAll();
        QVERIFY(!text.contains("geheim") && !text.contains("password"));
    }

    void halfAClassIsNotSaved()
    {
        QTemporaryDir home;
        const QString settings = home.filePath(QStringLiteral("kwolte.conf"));
        ClassPage page(settings, home.filePath(QStringLiteral("kwolte.sqlite")));
        page.show();
        QTest::keyClicks(page.findChild<QLineEdit*>(QStringLiteral("classService")), QStringLiteral("klas-1a"));
        QVERIFY(clickNamed(&page, "classTest"));
        // Compared straight after the click without waiting: with the class name empty there is
        // nothing to ask a server.
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("classStatus"))->text(),
                 QStringLiteral("Vul ook de naam van de klas in."));
        QVERIFY(!QFile::exists(settings));
        // A service name that would reach into libpq's connection string cannot be typed.
        auto* service = page.findChild<QLineEdit*>(QStringLiteral("classService"));
        // The field still holds "klas-1a"; without clearing it the keys would be added to that.
        service->clear();
        QTest::keyClicks(service, QStringLiteral("klas host=elders"));
        // The space and the "=" are dropped and the letters stay, so "host=elders" cannot become a
        // setting of its own.
        QCOMPARE(service->text(), QStringLiteral("klashostelders"));
    }

    void cleanupTestCase()
    {
        // There may be no server when initTestCase skipped, and this slot runs even then.
        if (m_server.isRunning())
            QVERIFY2(m_server.stop(), qPrintable(m_server.error()));
    }
};

QTEST_MAIN(ClassPageTest)
#include "tst_classpage.moc"

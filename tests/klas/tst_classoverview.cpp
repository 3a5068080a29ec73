// The teacher's overview of a class, read from a real PostgreSQL as the
// teacher's login sees it, clicked as a teacher does.
#include "ClassOverviewPage.h"
#include "Clicks.h"
#include "FileChooser.h"
#include "PgServer.h"
#include "PointsChart.h"
#include "RecordingDialogs.h"
#include "SeriesDots.h"

#include <QChart>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kwolte;

namespace {

// Checks ClassOverviewPage against a running PostgreSQL: status line, table of children, chart of
// a chosen child, export and removal. The server, its logins and the libpq files are made once;
// init then refills the exercise table with the same 44 rows before each test, so the literal
// counts below all follow from the calls to played. A test shows a page for a service name and a
// class, waits until the status label leaves its reading text, and then clicks. Dialogs and the
// file chooser are doubles that the test answers in advance.
class FakeFileChooser final : public FileChooser {
public:
    // Ignores its arguments and opens no window. Only theClassExported sets the answer; in the
    // other tests it is a null string.
    QString saveFile(QWidget*, const QString&, const QString&) override { return answer; }
    QString answer;
};

// Milliseconds. The waits end as soon as their condition holds, so the full time is spent only
// when a test is about to fail.
constexpr int Generous = 30000;

} // namespace

class ClassOverviewTest : public QObject {
    Q_OBJECT

private:
    PgServer m_server;
    // Built from m_server, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    PgServiceFiles m_libpq{m_server};  // the service and password files, as a school hands them out


    // A series of ten played on `computer`, `right` of them right, the first
    // at `minutesAgo`; the true counts run 1..10.
    void played(const QString& klass, const QString& computer, const QString& child, const QString& series,
                int right, int minutesAgo, int exercises = 10)
    {
        // The first arg call fills %1 to %4 in one go; each later one fills the lowest number
        // left, so minutesAgo, right and exercises must keep this order. With right 2 and
        // exercises 4, n runs 1 to 4: 1 and 2 are right for a point each, 3 and 4 are wrong for
        // none. Exercise n is played n seconds after the start of the series.
        QVERIFY2(m_server.admin(QStringLiteral(
                     "INSERT INTO kwolte.exercise (id, class, computer, series_id, exercise_no, child, played_at,"
                     " kind, cells, time_limit, symbol, true_count, answer, is_right, points, took_ms)"
                     " SELECT gen_random_uuid(), '%1', '%2', '%3', n, '%4',"
                     " now() - make_interval(mins => %5) + make_interval(secs => n), 'digits', 25, 0, '4', n,"
                     " CAST(n AS text), n <= %6, CASE WHEN n <= %6 THEN 1 ELSE 0 END, 2000"
                     " FROM generate_series(1, %7) AS n")
                     .arg(klass, computer, series, child)
                     .arg(minutesAgo)
                     .arg(right)
                     .arg(exercises)),
                 qPrintable(m_server.error()));
    }

    // A wait that runs out is not reported here: the text is returned as it stands, and the
    // caller's comparison then fails showing it.
    static QString waitForStatus(QLabel* status)
    {
        (void)QTest::qWaitFor([status] { return !status->text().contains(QLatin1String("wordt van de klasserver gelezen")); },
                        Generous);
        return status->text();
    }

private Q_SLOTS:
    // The classes go in first, since the logins made after them name a class. The pages are given
    // only a service name; libpq finds login and password in the files written here.
    void initTestCase()
    {
        if (PgServer::binDir().isEmpty())
            QSKIP("PostgreSQL is not installed here (scripts/setup.sh installs it)");
        QVERIFY2(m_server.setUp(), qPrintable(m_server.error()));
        QVERIFY(m_server.admin(QStringLiteral("INSERT INTO kwolte.class (name) VALUES ('1A'), ('1B')")));
        QVERIFY(m_server.addTeacher(QStringLiteral("juf.els"), QStringLiteral("els"), {QStringLiteral("1A")}));
        QVERIFY(m_server.addComputer(QStringLiteral("pc-1a"), QStringLiteral("a-geheim"), QStringLiteral("1A")));
        QVERIFY(m_libpq.add(QStringLiteral("juf"), QStringLiteral("juf.els"), QStringLiteral("els")));
        QVERIFY(m_libpq.add(QStringLiteral("pc"), QStringLiteral("pc-1a"), QStringLiteral("a-geheim")));
        // The login is the same good one as for "juf"; only the place differs, a folder where no
        // server listens.
        QVERIFY(m_libpq.add(QStringLiteral("weg"), QStringLiteral("juf.els"), QStringLiteral("els"),
                            QStringLiteral("kwolte"), m_libpq.folder() + QStringLiteral("/nergens")));
        m_libpq.useForThisProcess();
    }

    // Runs before every test function and every data row, so aChildForgotten can remove Bram
    // without spoiling what comes after it.
    void init()
    {
        QVERIFY(m_server.admin(QStringLiteral("DELETE FROM kwolte.exercise")));
        // Anna played on two computers, today; Bram yesterday; Cas is of another class.
        played(QStringLiteral("1A"), QStringLiteral("pc-1a"), QStringLiteral("Anna"), QStringLiteral("a1"), 9, 3 * 24 * 60);
        played(QStringLiteral("1A"), QStringLiteral("pc-1a-2"), QStringLiteral("Anna"), QStringLiteral("a2"), 6, 5);
        played(QStringLiteral("1A"), QStringLiteral("pc-1a"), QStringLiteral("Bram"), QStringLiteral("b1"), 3, 24 * 60 + 30);
        // Starts twenty minutes after b1, which makes it Bram's latest series, and stops at four
        // exercises, which makes it an unfinished one.
        played(QStringLiteral("1A"), QStringLiteral("pc-1a"), QStringLiteral("Bram"), QStringLiteral("b2"), 2, 24 * 60 + 10, 4);
        played(QStringLiteral("1B"), QStringLiteral("pc-1b"), QStringLiteral("Cas"), QStringLiteral("c1"), 10, 1);
    }

    void theWholeClassAtAGlance()
    {
        // Dialogs and chooser are declared before the page in each test, so they are destroyed
        // after it.
        RecordingDialogs dialogs;
        FakeFileChooser files;
        ClassOverviewPage page(QStringLiteral("juf"), QStringLiteral("1A"), dialogs, files);
        page.show();
        // Cas is not counted, being of 1B. Both of Bram's series began more than 24 hours ago, so
        // only Anna can have played today.
        QCOMPARE(waitForStatus(page.findChild<QLabel*>(QStringLiteral("classOverviewStatus"))),
                 QStringLiteral("Klas \"1A\": 2 kinderen, 1 speelde vandaag."));
        auto* table = page.findChild<QTableWidget*>(QStringLiteral("classChildren"));
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Anna"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("ja"));
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("Bram"));
        QCOMPARE(table->item(1, 2)->text(), QString());
        auto* annaDots = qobject_cast<SeriesDots*>(table->cellWidget(0, 1));
        QVERIFY(annaDots);
        // The dots run from old to new: a1 of three days ago gave 9, a2 of five minutes ago gave 6
        // and must come last, though it was played on another computer.
        QVERIFY2(annaDots->accessibleName().contains(QLatin1String("9 van 10 juist")) &&
                     annaDots->accessibleName().endsWith(QLatin1String("6 van 10 juist")),
                 qPrintable(annaDots->accessibleName()));
        QVERIFY2(qobject_cast<SeriesDots*>(table->cellWidget(1, 1))->accessibleName().endsWith(
                     QLatin1String("2 van 4 juist (niet afgemaakt)")),
                 qPrintable(qobject_cast<SeriesDots*>(table->cellWidget(1, 1))->accessibleName()));
        // Counts 1..n in every series, the first ones right. 4-6 was asked ten
        // times and right six; 7-9 (3 of 9) and 10 (0 of 3) were asked too
        // seldom to say anything yet.
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("classHard"))->text(),
                 QStringLiteral("Moeilijk voor de klas: 4-6 (60 % juist)."));
    }

    // The same charts as for one computer, from every computer the child used.
    void aChildChosenShowsTheirCharts()
    {
        RecordingDialogs dialogs;
        FakeFileChooser files;
        ClassOverviewPage page(QStringLiteral("juf"), QStringLiteral("1A"), dialogs, files);
        page.show();
        waitForStatus(page.findChild<QLabel*>(QStringLiteral("classOverviewStatus")));
        auto* table = page.findChild<QTableWidget*>(QStringLiteral("classChildren"));
        // The click goes to the viewport because visualItemRect gives its rectangle in the
        // coordinates of the viewport, not of the table.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 0)).center());
        QCOMPARE(page.chosenChild(), QStringLiteral("Anna"));
        auto* chart = page.findChild<PointsChart*>(QStringLiteral("classPointsChart"));
        // The series are waited for, as the chart may still be empty when the click returns.
        QTRY_VERIFY_WITH_TIMEOUT(!chart->chart()->series().isEmpty(), Generous);
        auto* line = qobject_cast<QLineSeries*>(chart->chart()->series().first());
        QVERIFY(line);
        // x is the place of the series in time, y its points. A right answer gives one point, so
        // a1 stands at 9 and a2 at 6.
        QCOMPARE(line->points(), QList<QPointF>({{1, 9}, {2, 6}}));
    }

    void theClassExported()
    {
        QTemporaryDir out;
        RecordingDialogs dialogs;
        FakeFileChooser files;
        // Must be set before the export is clicked, as the chooser hands out whatever it holds at
        // that moment.
        files.answer = out.filePath(QStringLiteral("klas.csv"));
        ClassOverviewPage page(QStringLiteral("juf"), QStringLiteral("1A"), dialogs, files);
        page.show();
        auto* status = page.findChild<QLabel*>(QStringLiteral("classOverviewStatus"));
        waitForStatus(status);
        QVERIFY(clickNamed(&page, "classExport"));
        QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(QLatin1String("Bewaard in")), Generous);
        // Anna's 10 and 10 and Bram's 10 and 4 make 34; the ten of Cas stay out.
        QVERIFY2(status->text().endsWith(QLatin1String(": 34 oefeningen van klas \"1A\".")), qPrintable(status->text()));
        QFile csv(files.answer);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The file holds children's results, so neither the group nor others may have the right to
        // read it.
        QCOMPARE(csv.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        const QList<QByteArray> lines = csv.readAll().trimmed().split('\n');
        // One heading line and the 34 exercises. Without trimmed the line end after the last row
        // would add an empty element to the split.
        QCOMPARE(lines.size(), 1 + 34);
        QVERIFY(!lines.join().contains("Cas"));
    }

    void aChildForgotten()
    {
        RecordingDialogs dialogs;
        FakeFileChooser files;
        ClassOverviewPage page(QStringLiteral("juf"), QStringLiteral("1A"), dialogs, files);
        page.show();
        auto* status = page.findChild<QLabel*>(QStringLiteral("classOverviewStatus"));
        waitForStatus(status);
        auto* table = page.findChild<QTableWidget*>(QStringLiteral("classChildren"));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1, 0)).center());
        QCOMPARE(page.chosenChild(), QStringLiteral("Bram"));
        // Enter answers No: nothing goes.
        dialogs.answerNext(BoxAnswer::No);
        // The button has to be enabled first; a click on a disabled widget would do nothing.
        QTRY_VERIFY_WITH_TIMEOUT(page.findChild<QWidget*>(QStringLiteral("classForget"))->isEnabled(), Generous);
        QVERIFY(clickNamed(&page, "classForget"));
        QCOMPARE(table->rowCount(), 2);
        dialogs.answerNext(BoxAnswer::Yes);
        QVERIFY(clickNamed(&page, "classForget"));
        // Bram's 10 and 4 make 14. The same text carries the new totals, so waiting for it also
        // waits until the class is read again with Anna alone.
        QTRY_COMPARE_WITH_TIMEOUT(status->text(),
                                  QStringLiteral("14 oefeningen van Bram gewist van de klasserver. Klas \"1A\": 1 kind, "
                                                 "1 speelde vandaag."),
                                  Generous);
        QCOMPARE(table->rowCount(), 1);
        QString left;
        // Asked as administrator and of the server itself: a row gone from the page's table does
        // not prove that it is gone from the database.
        QVERIFY(m_server.admin(QStringLiteral("SELECT count(*) FROM kwolte.exercise WHERE child = 'Bram'"), &left));
        QCOMPARE(left.trimmed(), QStringLiteral("0"));
        // The question itself must name the child, so that a teacher sees whose exercises will go.
        QVERIFY(dialogs.boxes().last().text.contains(QLatin1String("Bram")));
    }

    void whatCannotBeReadIsSaid_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("says");
        QTest::newRow("no server") << "weg" << "De klasserver is niet te bereiken. De andere tabbladen tonen de "
                                               "geschiedenis van deze computer.";
        // Server and password are both good here; what the login lacks is the right to read.
        QTest::newRow("a computer's login") << "pc" << "Deze computer mag de resultaten van de klas niet lezen";
    }
    void whatCannotBeReadIsSaid()
    {
        QFETCH(QString, service);
        QFETCH(QString, says);
        RecordingDialogs dialogs;
        FakeFileChooser files;
        ClassOverviewPage page(service, QStringLiteral("1A"), dialogs, files);
        page.show();
        const QString said = waitForStatus(page.findChild<QLabel*>(QStringLiteral("classOverviewStatus")));
        // Only the start is compared, as the text may go on after the words of the row.
        QVERIFY2(said.startsWith(says), qPrintable(said));
        QCOMPARE(page.findChild<QTableWidget*>(QStringLiteral("classChildren"))->rowCount(), 0);
        QVERIFY(!page.findChild<QWidget*>(QStringLiteral("classExport"))->isEnabled());
    }

    void cleanupTestCase()
    {
        // Also runs after initTestCase has skipped or failed, when there may be no server to stop.
        if (m_server.isRunning())
            QVERIFY2(m_server.stop(), qPrintable(m_server.error()));
    }
};

// QTEST_MAIN makes a full QApplication, which the widgets need.
QTEST_MAIN(ClassOverviewTest)
#include "tst_classoverview.moc"

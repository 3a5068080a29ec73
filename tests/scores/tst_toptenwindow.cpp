/*
 * Tests the top ten window against a real score file, written once by initTestCase(), which QtTest
 * runs before the other tests. They share the store that reads it, but each builds its own window,
 * so focus and contents do not carry over. Child widgets are looked up by object name, so renaming
 * one in the window breaks these tests. Requests to close are counted through the closeClicked
 * signal.
 */
#include "KwolteApplication.h"
#include "ScoreStore.h"
#include "ScoreTable.h"
#include "FontFaces.h"
#include "TopTenWindow.h"

#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace kwolte;

class TopTenWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void loadListsTheFile();
    void listShowsTenLinesInItsColours();
    void enterPressesSluiten_data();
    void enterPressesSluiten();
    void listTakesNoFocusOrSelection();
    void desktopCloseGoesLikeSluiten();

private:
    // Members are destroyed in reverse order, so the store goes before the folder it reads from.
    QTemporaryDir m_tmp;
    std::unique_ptr<ScoreStore> m_store;
};

void TopTenWindowTest::initTestCase()
{
    installFontSubstitutes();
    // Sends standard paths to test locations, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(QDir().mkpath(m_tmp.filePath("Data")));
    QFile file(m_tmp.filePath("Data/scores1.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The byte EB is ë in Latin-1. Only two entries are written, yet the list must still show ten
    // lines, the rest empty.
    file.write("\"Zo\xEB\",12,2\r\n\"Bo\",3,1\r\n");
    // Closing flushes the buffered bytes, so a later read finds the whole file.
    file.close();
    m_store = std::make_unique<ScoreStore>(AppPaths{m_tmp.path(), m_tmp.path()}, m_tmp.filePath("user"));
}

void TopTenWindowTest::loadListsTheFile()
{
    TopTenWindow w(*m_store);
    QCOMPARE(w.windowTitle(), QStringLiteral("  KWOLTE  -  DE TOP 10."));
    QVERIFY(w.windowFlags() & Qt::Tool);
    QVERIFY(!(w.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
    QCOMPARE(w.size(), QSize(429, 287));
    // One pixel of slack, as centres of odd and even sizes round differently.
    QVERIFY((w.geometry().center() - w.screen()->availableGeometry().center()).manhattanLength() <= 1);

    auto* list = w.findChild<QListWidget*>("lstScores");
    QVERIFY(list);
    QCOMPARE(list->count(), 10);
    QCOMPARE(list->item(0)->text(), QStringLiteral("1. Zoë") + QString(22, ' ') + "  12    2");
    QCOMPARE(list->item(9)->text(), "10." + QString(25, ' ') + "  0    0");

    // New lines replace the old ones: two remain, not twelve.
    w.setLines({"a", "b"});
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), QStringLiteral("b"));
}

void TopTenWindowTest::listShowsTenLinesInItsColours()
{
    TopTenWindow w(*m_store);
    w.show();
    auto* list = w.findChild<QListWidget*>("lstScores");
    auto* panel = w.findChild<QWidget*>("picDisabled");

    const QFont font = list->font();
    QCOMPARE(font.family(), installedFace("Courier New"));  // or the face standing in for it
    QCOMPARE(font.pointSizeF(), 12.0);
    QVERIFY(font.bold());
    QVERIFY(QFontInfo(font).fixedPitch());  // the columns line up

    // Disabled with its container, yet not greyed.
    QVERIFY(!list->isEnabled());
    // A disabled widget paints with the Disabled colour group, so that is the one to check.
    QCOMPARE(list->palette().color(QPalette::Disabled, QPalette::Text), QColor(0x0000C0));
    QCOMPARE(list->palette().color(QPalette::Disabled, QPalette::Base), QColor(0xFFFFC0));

    // All ten lines whole, no room for an eleventh, nothing cut off by the container.
    const int row = list->sizeHintForRow(0);
    // Three nested checks: the last row lies within the viewport, the list within its panel, and
    // the panel ends above the label below it.
    QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(9))));
    QVERIFY(list->viewport()->height() < 11 * row);
    QVERIFY(panel->rect().contains(list->geometry()));
    QVERIFY(panel->geometry().bottom() < w.findChild<QWidget*>("Label2")->geometry().top());
}

// Key 0 stands for a mouse click. The keys are stored as int to fit the column's type.
void TopTenWindowTest::enterPressesSluiten_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("focusOnButton");

    QTest::newRow("Return, focus on Sluiten") << int(Qt::Key_Return) << true;
    QTest::newRow("Return, focus nowhere") << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter, focus nowhere") << int(Qt::Key_Enter) << false;
    QTest::newRow("a mouse click") << 0 << true;
}

void TopTenWindowTest::enterPressesSluiten()
{
    QFETCH(int, key);
    QFETCH(bool, focusOnButton);

    TopTenWindow w(*m_store);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* button = w.findChild<QPushButton*>("cmdSluiten");
    QSignalSpy spy(&w, &TopTenWindow::closeClicked);

    // With no child holding the focus, the key goes to the window itself, which must then press
    // the button on its own.
    if (focusOnButton)
        button->setFocus();
    else if (QWidget* focus = w.focusWidget())
        focus->clearFocus();
    if (key == 0)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        QTest::keyClick(focusOnButton ? static_cast<QWidget*>(button) : &w, Qt::Key(key));
    // Exactly one: a key handled by both the button and the window would count twice.
    QCOMPARE(spy.count(), 1);
}

void TopTenWindowTest::listTakesNoFocusOrSelection()
{
    TopTenWindow w(*m_store);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* list = w.findChild<QListWidget*>("lstScores");

    // Item rectangles are in viewport coordinates, so the click on the second row is sent to the
    // viewport, not the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QTest::keyClick(&w, Qt::Key_Tab);
    QVERIFY(!list->hasFocus());
    QVERIFY(list->selectedItems().isEmpty());
    // hasFocus() is also false in an inactive window; focusWidget() tells which child would get
    // the focus.
    QVERIFY(w.focusWidget() != list);
}

void TopTenWindowTest::desktopCloseGoesLikeSluiten()
{
    TopTenWindow w(*m_store);
    w.show();
    QSignalSpy spy(&w, &TopTenWindow::closeClicked);

    // What the window system delivers for Alt+F4; sendEvent() would clear the
    // spontaneous mark, so hand it to the window's event() directly.
    QCloseEvent fromDesktop;
    QSpontaneKeyEvent::setSpontaneous(&fromDesktop);
    // event() is protected in QWidget but public in QObject, hence the cast; the call still
    // reaches the window's override.
    static_cast<QObject&>(w).event(&fromDesktop);
    // An event left unaccepted keeps the window open: the request becomes a signal, and whoever
    // receives it decides.
    QVERIFY(!fromDesktop.isAccepted());
    QCOMPARE(spy.count(), 1);
    QVERIFY(w.isVisible());

    // The program's own close still closes it, without a second signal.
    QVERIFY(w.close());
    QVERIFY(!w.isVisible());
    QCOMPARE(spy.count(), 1);
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TopTenWindowTest)
#include "tst_toptenwindow.moc"

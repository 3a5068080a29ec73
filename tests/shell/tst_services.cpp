/*
 * Tests the services around the windows: Dutch button texts, twips to pixels, the guard against
 * nested ticks, windows made on demand, and the boxes. The tests with real dialogs share one
 * pattern. The call that shows a box does not return until the box is closed, so a zero-delay
 * timer is set first; its lambda finds the active modal box, notes or answers it, and closes it.
 * What it noted in the test's local variables is checked after the call returns. The fatal error
 * test shows nothing and reads what the recording dialogs kept.
 */
#include "AppInfo.h"
#include "FatalError.h"
#include "KwolteApplication.h"
#include "QtDialogs.h"
#include "RecordingDialogs.h"
#include "SingleWindow.h"
#include "TickGuard.h"
#include "Twips.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace kwolte;

class TestServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void standardButtonsAreDutch();
    void twips_data();
    void twips();
    void tickIsNeverReentered();
    void windowsExistOnce();
    void boxesAreAsWideAsTheirTitles_data();
    void boxesAreAsWideAsTheirTitles();
    void fatalErrorBoxShowsTheExclamation();
    void aBoxOverAPartOfAWindowStandsOverThatPart();
    void questionClosedWithoutAnAnswer_data();
    void questionClosedWithoutAnAnswer();
};

void TestServices::standardButtonsAreDutch()
{
    QTranslator dutch;
    installDutchTranslations(dutch);
    // Made after the translator is installed, because the button texts are looked up when the
    // buttons are created.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Nee"));
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Annuleren"));
    // Taken out so that later tests do not run with the Dutch texts. If a comparison above fails
    // this line is not reached, and the translator's destructor does the same.
    QCoreApplication::removeTranslator(&dutch);
}

void TestServices::twips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    // Fifteen twips make one pixel: 615 / 15 = 41.
    QTest::newRow("a cell") << 615 << 41;
    QTest::newRow("play area") << 12015 << 801;
    // The result goes to the nearest pixel; cutting off the fraction would give 356.
    QTest::newRow("rounds down below half") << 5350 << 357;  // 356.67
    QTest::newRow("negative") << -15 << -1;
}

void TestServices::twips()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(px(twips), pixels);
}

void TestServices::tickIsNeverReentered()
{
    // A modal box inside a tick runs a nested loop in which the timer fires again.
    bool busy = false;
    int entered = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The first tick takes the flag and holds it until its guard goes out of scope. A refused
        // guard must leave the flag alone, or the next nested tick would get in and entered would
        // pass 1.
        TickGuard guard(busy);
        if (!guard)
            return;
        ++entered;
        QEventLoop nested;
        // The nested loop lasts 30 ms against a timer of 1 ms, which gives the timer time to fire
        // again while the first tick is still inside.
        QTimer::singleShot(30, &nested, &QEventLoop::quit);
        nested.exec();
        // Stopped only after the nested loop, so an inactive timer tells the wait below that the
        // guarded work has run.
        timer.stop();
    });
    timer.start();
    QTRY_VERIFY(!timer.isActive());
    QCOMPARE(entered, 1);
    QVERIFY(!busy);
}

void TestServices::windowsExistOnce()
{
    int made = 0;
    // The factory counts its calls, which shows when a window is made anew and when the old one is
    // handed out.
    SingleWindow<QWidget> window([&] {
        ++made;
        return new QWidget;
    });
    QVERIFY(!window.isOpen());
    QWidget* first = window.show();
    QCOMPARE(window.show(), first);  // an open window comes to the front
    window.hide();
    // Hidden still counts as open; only close gives the window up.
    QVERIFY(window.isOpen() && !first->isVisible());
    QCOMPARE(window.get(), first);  // hidden, it keeps its state
    // QPointer becomes null when its widget is deleted, so it can tell a deleted window from one
    // merely hidden.
    QPointer<QWidget> gone = first;
    window.close();
    QVERIFY(!window.isOpen());
    // Deletion may be put off until control is back in the event loop, which does not happen
    // within this test, so the waiting deletions are carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
    QVERIFY(window.show() != nullptr);  // loaded afresh
    // One for the first show and one for the show after close; the second show and get made none.
    QCOMPARE(made, 2);
}

void TestServices::boxesAreAsWideAsTheirTitles_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("end of a series") << false << "EINDE VAN DE OEFENING !" << "Je score is 12.";
    QTest::newRow("exit question") << false << "EINDE van KWOLTE." << "Wil je de 10 hoogste scores zien ?";
    // The text is far shorter than the title, so a box sized by its text alone would fail here.
    QTest::newRow("title longer than any line")
        << false << "EEN HEEL LANGE TITEL VOOR EEN HEEL KORTE VRAAG ?" << "Ja ?";
    QTest::newRow("name question") << true << "JE NAAM IS ..." << "Typ je naam.";
    QTest::newRow("long input title") << true << "TYP HIER JE VOORNAAM EN DAN OP OK DRUKKEN" << "Naam ?";
}

// The window manager draws the title bold, with its buttons and margins beside it.
void TestServices::boxesAreAsWideAsTheirTitles()
{
    QFETCH(bool, input);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(title) + 100;

    // Stays -1 if no box is found, so the width check then fails instead of passing unnoticed.
    int shownWidth = -1;
    QString shownTitle;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(box);
        shownWidth = box->width();
        shownTitle = box->windowTitle();
        // Ends the blocking call below; the answer it gives does not matter in this test.
        box->reject();
    });
    QtDialogs dialogs;
    if (input)
        dialogs.input(nullptr, text, title);
    else
        dialogs.message(nullptr, text, title, BoxIcon::Information, BoxButtons::Ok);
    QCOMPARE(shownTitle, title);
    QVERIFY2(shownWidth >= titleWidth, qPrintable(QStringLiteral("%1 < %2").arg(shownWidth).arg(titleWidth)));
}

void TestServices::fatalErrorBoxShowsTheExclamation()
{
    RecordingDialogs dialogs;
    reportFatal(dialogs, FatalError::fileNotFound(QStringLiteral("Beeld/winter0.gif")).message());
    // The count comes first, because taking the first element of an empty list is not allowed.
    QCOMPARE(dialogs.boxes().size(), 1);
    const auto& box = dialogs.boxes().first();
    QCOMPARE(box.icon, BoxIcon::Exclamation);
    QCOMPARE(box.title, AppTitle);
    QCOMPARE(box.buttons, BoxButtons::Ok);
    QVERIFY(box.text.contains(QStringLiteral("Beeld/winter0.gif")));
}

// The wrong-answer box stands over the big picture, clear of the marked grid.
void TestServices::aBoxOverAPartOfAWindowStandsOverThatPart()
{
    QWidget window;
    window.resize(780, 560);
    auto* part = new QWidget(&window);
    // The centre of this part lies at 579,169 in the window, that of the window at 389,279. A box
    // centred on the window would be off by 190 + 110 = 300, far more than the 4 allowed below.
    part->setGeometry(400, 20, 360, 300);
    window.show();
    // The box and the comparison both depend on where the window stands on the screen, so it must
    // be up first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QPoint shownCentre;
    QTimer::singleShot(0, this, [&] {
        auto* box = QApplication::activeModalWidget();
        QVERIFY(box);
        shownCentre = box->geometry().center();
        box->close();
    });
    QtDialogs dialogs;
    dialogs.message(part, QStringLiteral("Het juiste KWOLTE van 8 was 3."), QStringLiteral("OEPS ! FOUT !"),
                    BoxIcon::Exclamation, BoxButtons::Ok);
    const QPoint wanted = part->mapToGlobal(part->rect().center());
    QVERIFY2((shownCentre - wanted).manhattanLength() <= 4,
             qPrintable(QStringLiteral("centre %1,%2, not %3,%4")
                            .arg(shownCentre.x()).arg(shownCentre.y()).arg(wanted.x()).arg(wanted.y())));
}

void TestServices::questionClosedWithoutAnAnswer_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    // The enums travel through the table as int; the test casts the buttons back before it asks.
    const int yesNo = int(BoxButtons::YesNo);
    const int ok = int(BoxButtons::Ok);
    QTest::newRow("Ja") << yesNo << "Yes" << int(BoxAnswer::Yes);
    QTest::newRow("Nee") << yesNo << "No" << int(BoxAnswer::No);
    QTest::newRow("Enter: the default, Ja") << yesNo << "Enter" << int(BoxAnswer::Yes);
    QTest::newRow("Escape") << yesNo << "Escape" << int(BoxAnswer::Cancelled);
    const int safe = int(BoxButtons::YesNoDefaultNo);
    // The same two buttons with the default moved: Enter now gives No, while Escape still gives
    // neither.
    QTest::newRow("wiping: Enter is the default, Nee") << safe << "Enter" << int(BoxAnswer::No);
    QTest::newRow("wiping: Ja") << safe << "Yes" << int(BoxAnswer::Yes);
    QTest::newRow("wiping: Escape") << safe << "Escape" << int(BoxAnswer::Cancelled);
    QTest::newRow("the desktop's close") << yesNo << "close" << int(BoxAnswer::Cancelled);
    // With a single button there is nothing to leave unanswered, so Escape and the desktop's close
    // both count as Ok, where a question gives Cancelled.
    QTest::newRow("OK box: Escape is OK") << ok << "Escape" << int(BoxAnswer::Ok);
    QTest::newRow("OK box: the desktop's close is OK") << ok << "close" << int(BoxAnswer::Ok);
}

// The exit question closed with Escape or its title bar's X is answered
// neither Yes nor No.
void TestServices::questionClosedWithoutAnAnswer()
{
    QFETCH(int, buttons);
    QFETCH(QString, how);
    QFETCH(int, answer);
    bool closed = false;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (how == "Yes" || how == "No") {
            QTest::mouseClick(box->button(how == "Yes" ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
        } else if (how == "close") {
            QCloseEvent event;
            // Sent to the native window's object and not to the box, so it takes the same way in
            // as a close from the title bar.
            QCoreApplication::sendEvent(box->windowHandle(), &event);
        } else {
            // Keys go to the widget with the focus, as when typed. Where the platform gave none
            // the focus, the box itself gets them.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : box, how == "Enter" ? Qt::Key_Return : Qt::Key_Escape);
        }
        // Read before the forced end below, so it tells whether the key, click or close itself
        // shut the box.
        closed = !box->isVisible();
        if (!closed)
            box->done(QMessageBox::Yes);  // fails below instead of hanging
    });
    QtDialogs dialogs;
    const BoxAnswer got = dialogs.message(nullptr, QStringLiteral("Wil je de 10 hoogste scores zien ?"),
                                          QStringLiteral("EINDE van KWOLTE."), BoxIcon::Information,
                                          BoxButtons(buttons));
    // Must be checked along with the answer: the forced end gives Yes, so a box that ignored Enter
    // would otherwise pass the rows that expect Yes.
    QVERIFY(closed);
    QCOMPARE(int(got), answer);
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"

/*
 * Drives a complete main window through its real controls and compares what it shows, says, plays
 * and reports with the expected game. A test builds its own Rig, which sets up a working folder,
 * recording doubles for dialogs, sounds and speech, and a random source, then builds the window on
 * them. The usual path is settle() to choose options and load a series, a click on cmdStarten,
 * then answer() or tick() until the exercise is judged. Verdict boxes are recorded, and a callback
 * given to whileOpen looks at the window while such a box is open. State that belongs to one
 * exercise has to be read before the answer, because judging it brings up the next one.
 */
#include "AccessibleControls.h"
#include "AnimGif.h"
#include "AppFolder.h"
#include "CellDots.h"
#include "CellMarks.h"
#include "Clicks.h"
#include "FatalError.h"
#include "FixedRandom.h"
#include "ImageBox.h"
#include "MainWindow.h"
#include "Pictures.h"
#include "RandomSource.h"
#include "RecordingDialogs.h"
#include "RecordingSounds.h"
#include "RecordingSpeaker.h"
#include "Twips.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace kwolte;

namespace {

// The main window as a child uses it: every step clicks a real control or
// types into the control that has the focus. A control that is hidden,
// disabled or never connected fails the step.
struct Rig {
    // The order of these members matters: they are constructed from top to bottom and destroyed in
    // reverse. The window comes last, so the folder, the recorders and the random sources exist
    // before it and outlive it.
    AppFolder folder;
    RecordingDialogs dialogs;
    RecordingSounds sounds;
    RecordingSpeaker speaker;
    ClockRandom clock;
    // With this source the target is the digit 1 and every cell shows it, so the right answer is
    // 25 or 50. Tests that need to know the answer beforehand use it.
    FixedRandom fixed{{0.0}};
    std::unique_ptr<MainWindow> window;

    // fixedGrids: every cell holds the target, so the count is the grid size.
    explicit Rig(bool fixedGrids = false)
    {
        // The sound files must exist before the window is built. Each one holds just its own name
        // as its content.
        QDir(folder.path()).mkpath(QStringLiteral("Geluid"));
        for (const char* name : {"goed.wav", "fout.wav"}) {
            QFile f(folder.path(QStringLiteral("Geluid/") + QLatin1String(name)));
            if (f.open(QIODevice::WriteOnly))
                f.write(name);
        }
        // The animated picture is found under the working folder.
        QDir::setCurrent(folder.path());
        // The two sources have different types, so the conditional needs one of them cast to the
        // shared base class before both branches can yield a RandomSource reference.
        window = std::make_unique<MainWindow>(folder.paths(), dialogs, fixedGrids ? static_cast<RandomSource&>(fixed)
                                                                                  : clock,
                                              sounds, speaker);
        window->show();
        window->activateWindow();
        // A widget has the keyboard focus only in the active window, so without this the
        // hasFocus() check on a framed button could not hold.
        QApplication::setActiveWindow(window.get());
    }

    template <class T = QWidget>
    T* c(const char* name) const { return window->control<T>(name); }
    // The cells are named txtTeken0 to txtTeken49. The number is the cell's index in the grid and
    // not its place on the screen.
    QLabel* cell(int i) const { return window->controls().get<QLabel>(QStringLiteral("txtTeken%1").arg(i)); }
    const Series& series() const { return window->series(); }

    // The result may not be dropped: a step that cannot be done has to reach a QVERIFY in the
    // test, or the test would run on in the wrong state.
    [[nodiscard]] bool click(const char* name) const { return clickControl(c(name), name); }
    // Opens the settings, picks the options and closes the panels, which loads.
    [[nodiscard]] bool settle(std::initializer_list<const char*> options) const
    {
        // This click must come first, as the options lie on panels that it opens.
        if (!click("imgInstellen"))
            return false;
        // Each option is really clicked, so a radio button ends up chosen while a check box flips.
        // Naming chkGeluid therefore turns the sounds off when they were on. Options left out keep
        // the choice they had in the previous series.
        for (const char* o : options) {
            if (!click(o))
                return false;
        }
        return click("cmdInstellen");
    }
    // Types where the focus is, as a keyboard does.
    void type(const QString& text) const
    {
        // This asks the window for its own focus widget. QVERIFY returns only from this helper,
        // which is why it must be void; the failure is recorded, but the calling test goes on to
        // its next line.
        QWidget* focus = window->focusWidget();
        QVERIFY(focus);
        QTest::keyClicks(focus, text);
    }
    // The count is kept as text, in the same form as the child types it. It belongs to the current
    // grid, so it has to be asked for again after each exercise.
    QString rightAnswer() const { return series().grid().count; }
    // Gives a number that is sure to differ from the count: for 25 it is "1", and for 1 it is "2".
    QString wrongAnswer() const { return rightAnswer() == "1" ? "2" : "1"; }
    [[nodiscard]] bool answer(const QString& text) const
    {
        // The focus is checked before typing, because keyClicks sends keys to the given widget
        // even when a child's typing would have gone elsewhere. After a click on a panel a test
        // must click txtAntwoord first. An empty text types nothing and only presses the button.
        if (window->focusWidget() != c("txtAntwoord")) {
            qWarning("the focus is not in the answer box");
            return false;
        }
        QTest::keyClicks(c("txtAntwoord"), text);
        return click("cmdControleer");
    }
    // Calls the countdown step directly, so no test has to wait for real seconds. It can also be
    // called while the countdown is stopped, which is how tests show that such a tick changes
    // nothing.
    void tick() { window->series().countdownTick(); }
};

// The right or wrong mark as the window reads it and shows it.
QImage markPicture(const char* name)
{
    // The trip through QPixmap gives the file's pixels the same conversion as the picture in the
    // window, so that the two images can be compared for equality.
    return QPixmap::fromImage(readSharpestPicture(QStringLiteral(":/assets/%1.png").arg(QLatin1String(name))))
        .toImage();
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot whose name ends in _data is
// run first and fills a table, and the slot it belongs to then runs once for each row. The class
// has no fields: a fresh Rig in each test keeps one test's series, options and recordings out of
// the next.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void designPlaces_data();
    void designPlaces();
    void cellMap();
    void designTexts();
    void stacking();
    void loadShowsStartScreen();
    void loadAfterAnyStateHidesTheExercise();
    void startShowsFirstExercise_data();
    void startShowsFirstExercise();
    void rightAnswerPoints_data();
    void rightAnswerPoints();
    void wrongAnswerMessage_data();
    void wrongAnswerMessage();
    void timeUpWithEmptyBoxIsWrong();
    void timeUpWithRightAnswerEarnsBonus();
    void checkCannotRunTwice();
    void seriesEndsAfterTenChecks();
    void everyCheckIsReported();
    void soundsFollowTheCheckBox();
    void enterPressesJuist();
    void focusNeverEntersTheGrid();
    void keyboardOnlySeries();
    void wrongAnswerMarksTheCells_data();
    void wrongAnswerMarksTheCells();
    void settingsStopTheCountdown();
    void levelSwitchWaitsForLoad();
    void countdownWaitsWhileHidden();
    void untimedKeepsBarHidden();
    void smallGridAfterLargeKeepsUpperCellsHidden();
    void pictureSequence();
    void marqueeCaption();
    void missingPictureIsFatal();
    void musicPanel();
    void iconsReport();
    void questionsAndVerdictsAreSpoken();
    void cellsCannotBeChanged();
    void marksLieUnderOpenPanels_data();
    void marksLieUnderOpenPanels();
    void screenReaderSeesTheGame();
    void clockStartsWhenTheQuestionHasBeenSaid_data();
    void clockStartsWhenTheQuestionHasBeenSaid();
    void nextQuestionWaitsForTheVerdict();
    void minimisedComesBackAndTheClockWaits();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void focusedButtonIsFramed_data();
    void focusedButtonIsFramed();
    void noPadWithoutATouchScreen();
};

void TestMainWindow::designPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // The control's name serves both as the row's label in the test report and as the value that
    // is looked up.
    auto row = [](const char* n, int l, int t, int w, int h) { QTest::newRow(n) << QString(n) << QRect(l, t, w, h); };
    row("img01", 0, 0, 12015, 8415);
    row("img02", 3960, 120, 7815, 5175);
    row("img03", 240, 120, 3495, 3615);
    // This starts a group that shares one area at the lower right: the button here and the two
    // further down are never needed at the same moment as each other.
    row("cmdStarten", 4920, 120, 1575, 735);
    row("txtAntwoord", 7560, 6000, 495, 495);
    row("prgBar1", 8280, 6000, 3495, 495);
    row("cmdControleer", 6960, 6600, 1695, 735);
    // Shares its place with cmdControleer: 6840 to 8775 twips across encloses 6960 to 8655, at the
    // same top. Only one of the two may be shown at a time.
    row("cmdOpnieuw", 6840, 6600, 1935, 735);
    row("imgAnimGif0", 10080, 6600, 1305, 1680);
    row("shp1", 240, 7440, 4455, 855);
    row("imgSluiten", 3960, 7560, 630, 630);
    row("fraInstellen", 1800, 5880, 2895, 1455);
    row("cmdInstellen", 960, 840, 1095, 495);
    row("fraMuziek", 240, 3840, 2295, 3495);
    // The numbers do not follow the order on the screen: optMuziek6 has its top at 2160 and so
    // stands above optMuziek5 at 2520.
    row("optMuziek5", 120, 2520, 1815, 345);
    row("optMuziek6", 120, 2160, 1815, 345);
    row("cmdMuziekKeuze", 720, 3000, 855, 375);
}

void TestMainWindow::designPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Rig rig;
    QWidget* w = rig.window->controls()[name];
    QVERIFY(w);
    // geometry() is relative to the parent widget, so a control inside a frame is given by its
    // offset within that frame. Both sides are in pixels once pxRect has converted the twips.
    QCOMPARE(w->geometry(), pxRect(twips.x(), twips.y(), twips.width(), twips.height()));
}

void TestMainWindow::cellMap()
{
    Rig rig;
    // Cell 0 stands third in the ninth row, cell 17 first in the sixth.
    QCOMPARE(rig.cell(0)->pos(), pxPoint(1680, 6000));
    // Columns and rows both step by 720 twips from 240. A top of 3840 is 240 + 5 x 720, the sixth
    // row, and a left of 240 is the first column.
    QCOMPARE(rig.cell(17)->pos(), pxPoint(240, 3840));
    QCOMPARE(rig.cell(1)->pos(), pxPoint(960, 3840));
    QCOMPARE(rig.cell(25)->pos(), pxPoint(3120, 240));
    QCOMPARE(rig.cell(49)->pos(), pxPoint(240, 3120));
    QCOMPARE(rig.cell(24)->pos(), pxPoint(240, 6720));
    // A set keeps equal points once, so a size of 50 at the end proves that no two cells share a
    // place.
    QSet<QPoint> places;
    for (int i = 0; i < 50; ++i) {
        QCOMPARE(rig.cell(i)->size(), pxSize(615, 585));
        places.insert(rig.cell(i)->pos());
    }
    QCOMPARE(places.size(), 50);
}

void TestMainWindow::designTexts()
{
    Rig rig;
    QCOMPARE(rig.c<QPushButton>("cmdStarten")->text(), QStringLiteral("Starten"));
    QCOMPARE(rig.c<QPushButton>("cmdControleer")->text(), QStringLiteral("Juist ?"));
    QCOMPARE(rig.c<QLabel>("lblOpdracht")->text(), QStringLiteral("Hoeveel keer zie je"));
    QCOMPARE(rig.c<QLabel>("lblOpdracht2")->text(), QStringLiteral("in de gele vakjes ?"));
    QCOMPARE(rig.c<QLabel>("lblOpdracht3")->text(), QStringLiteral("Tik hier je antwoord in :"));
    QCOMPARE(rig.c<QGroupBox>("fraInstellen2")->title(), QStringLiteral("soort oefeningen ? "));
    QCOMPARE(rig.c<QGroupBox>("fraInstellen3")->title(), QStringLiteral("kwolte vakjes ? "));
    QCOMPARE(rig.c<QGroupBox>("fraMuziek")->title(), QStringLiteral(" Kies de muziek :"));
    QCOMPARE(rig.c("imgMuziek2")->toolTip(), QStringLiteral("ACHTERGRONDMUZIEK : maak je keuze"));
    QCOMPARE(rig.c("imgInfo")->toolTip(), QStringLiteral("Over ZELMOT"));
    QCOMPARE(rig.c<QLineEdit>("txtAntwoord")->maxLength(), 2);  // counts reach 50
    // This is the title before the marquee has taken its first step.
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("- "));
    const QFont f = rig.cell(3)->font();
    QVERIFY(f.bold());
    QCOMPARE(f.pointSizeF(), 18.0);
    // Defaults: digits, 25 cells, timed, sounds on.
    for (const char* on : {"opt1", "opt3", "opt5"})
        QVERIFY(rig.c<QRadioButton>(on)->isChecked());
    QVERIFY(rig.c<QCheckBox>("chkGeluid")->isChecked());
    // The title bar offers no close button, which leaves imgSluiten as the way out inside the
    // window.
    QVERIFY(!(rig.window->windowFlags() & Qt::WindowCloseButtonHint));
    for (const char* icon : {"imgInfo", "imgMuziek", "imgMuziek2", "imgHelp", "imgInstellen", "imgSluiten"}) {
        auto* button = rig.c<QToolButton>(icon);
        QVERIFY2(button, icon);
        // The icon has to yield a pixmap of the full size and not a smaller one: 42 pixels are 630
        // twips at 15 twips to a pixel, the size imgSluiten has in the design.
        QCOMPARE(button->icon().pixmap(button->iconSize()).size(), QSize(42, 42));
        QCOMPARE(button->accessibleName(), button->toolTip());
        // Tab must be able to reach the icons, or a child without a mouse could not use them.
        QVERIFY(button->focusPolicy() & Qt::TabFocus);
    }
    // The buddy link ties the label to the box, and the screen reader test relies on it to find
    // the box's label.
    QCOMPARE(rig.c<QLabel>("lblOpdracht3")->buddy(), rig.c("txtAntwoord"));
}

void TestMainWindow::stacking()
{
    Rig rig;
    // Qt keeps siblings in painting order in children(), so a position in that list is a depth.
    // The names given must be siblings of img01, as indexOf returns -1 for a widget that is not in
    // the list.
    auto index = [&](const char* n) { return rig.c("img01")->parentWidget()->children().indexOf(rig.c(n)); };
    // Later children paint on top.
    QVERIFY(index("fraMuziek") > index("fraInstellen2"));
    QVERIFY(index("fraInstellen4") > index("txtTeken0"));
    // The start picture fills 12015 by 8415 twips from the corner, so a button behind it could be
    // neither seen nor clicked.
    QVERIFY(index("cmdStarten") > index("img01"));
    QVERIFY(index("img01") > index("lblScore"));
    QVERIFY(index("shp1") > index("img01"));
    // The icon lies wholly within the area of shp1 (3960 to 4590 inside 240 to 4695 twips across),
    // so it has to be painted after it.
    QVERIFY(index("imgSluiten") > index("shp1"));
    QVERIFY(index("prgBar1") > index("imgAnimGif0"));
}

void TestMainWindow::loadShowsStartScreen()
{
    Rig rig;
    QVERIFY(rig.c("cmdStarten")->isVisible());
    QCOMPARE(rig.window->focusWidget(), rig.c("cmdStarten"));
    QVERIFY(rig.c("img01")->isVisible());
    QVERIFY(!rig.c("img02")->isVisible());
    QVERIFY(!rig.c("img03")->isVisible());
    QVERIFY(rig.window->tmrTitel().isActive());
    QCOMPARE(rig.window->animGif().memberCount(), 2);
    QVERIFY(rig.window->animGif().timer().isActive());
    QVERIFY(rig.dialogs.boxes().isEmpty());
    // The number picks one of the pictures winter1.jpg to winter8.jpg. The clock source decides
    // which, so only the range can be checked.
    QVERIFY(rig.series().winter() >= 1 && rig.series().winter() <= 8);
}

void TestMainWindow::loadAfterAnyStateHidesTheExercise()
{
    // The large grid, a running clock and a score above zero are set up first, so that each of
    // them has something for the load to undo.
    Rig rig;
    QVERIFY(rig.settle({"opt4"}));
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.answer(rig.rightAnswer()));
    QVERIFY(rig.click("imgInstellen"));
    // Closing the panels loads a new series even though no option was changed.
    QVERIFY(rig.click("cmdInstellen"));
    for (int i = 0; i < 50; ++i)
        QVERIFY(!rig.cell(i)->isVisible());
    for (const char* n : {"txtAntwoord", "cmdControleer", "cmdOpnieuw", "prgBar1", "imgControle", "lblKwolte",
                          "lbl1", "lbl2", "lblScore", "lblMaxScore", "lblOpdracht", "lblOpdracht3"})
        QVERIFY2(!rig.c(n)->isVisible(), n);
    // Hidden is not enough: the controls are also disabled.
    for (const char* n : {"txtAntwoord", "cmdControleer", "cmdOpnieuw"})
        QVERIFY2(!rig.c(n)->isEnabled(), n);
    QVERIFY(!rig.series().countdownRunning());
    QCOMPARE(rig.series().score(), 0);
    QCOMPARE(rig.c<QLabel>("lblMaxScore")->text(), QStringLiteral("0"));
    QVERIFY(rig.c("cmdStarten")->isVisible() && rig.c("cmdStarten")->isEnabled());
}

void TestMainWindow::startShowsFirstExercise_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("cells");
    QTest::newRow("digits, 25") << QStringList{"opt1", "opt3"} << 25;
    QTest::newRow("digits, 50") << QStringList{"opt1", "opt4"} << 50;
    QTest::newRow("letters, 25") << QStringList{"opt2", "opt3"} << 25;
    QTest::newRow("letters, 50") << QStringList{"opt2", "opt4"} << 50;
}

void TestMainWindow::startShowsFirstExercise()
{
    QFETCH(QStringList, options);
    QFETCH(int, cells);
    Rig rig;
    // The steps of settle() are written out here because the options come from the data table as a
    // QStringList, while settle() takes a braced list of plain names.
    QVERIFY(rig.click("imgInstellen"));
    for (const QString& o : options)
        QVERIFY(rig.click(o.toLatin1()));
    QVERIFY(rig.click("cmdInstellen"));
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(!rig.c("cmdStarten")->isVisible());
    QVERIFY(!rig.c("img01")->isVisible());
    // img03 covers 240 to 3735 twips across from a top of 120, which is where cells 25 to 49
    // stand. It is shown when the small grid leaves that half empty.
    QCOMPARE(rig.c("img03")->isVisible(), cells == 25);
    QVERIFY(rig.c("img02")->isVisible());
    const QString target = rig.c<QLabel>("lblKwolte")->text();
    const int number = rig.series().grid().target;
    // The grid keeps the target as a number. With letters chosen, the label shows the letter that
    // GridBuilder makes of it.
    QCOMPARE(target, options.contains("opt2") ? GridBuilder::letter(number) : QString::number(number));
    // Cell 0 shows the target, so the count is at least 1.
    QCOMPARE(rig.cell(0)->text(), target);
    int count = 0;
    for (int i = 0; i < 50; ++i) {
        QCOMPARE(rig.cell(i)->isVisible(), i < cells);
        // The comparison is evaluated before it is added, giving 1 for a visible cell with the
        // target and 0 otherwise. Hidden cells are left out, whatever text they hold.
        count += i < cells && rig.cell(i)->text() == target;
    }
    QCOMPARE(rig.rightAnswer(), QString::number(count));
    auto* answer = rig.c<QLineEdit>("txtAntwoord");
    QVERIFY(answer->isEnabled() && answer->text().isEmpty());
    QCOMPARE(rig.window->focusWidget(), answer);
    QVERIFY(rig.c("cmdControleer")->isVisible() && rig.c("cmdControleer")->isEnabled());
    QVERIFY(rig.series().countdownRunning());
    QVERIFY(rig.c("prgBar1")->isVisible());
}

// A right answer earns 1 point, with 1 more for 50 cells and 1 more for playing against the clock.
// That gives 1, 2, 2 and 3 for the four rows.
void TestMainWindow::rightAnswerPoints_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("points");
    QTest::newRow("25, untimed") << QStringList{"opt3", "opt6"} << 1;
    QTest::newRow("25, timed") << QStringList{"opt3", "opt5"} << 2;
    QTest::newRow("50, untimed") << QStringList{"opt4", "opt6"} << 2;
    QTest::newRow("50, timed") << QStringList{"opt4", "opt5"} << 3;
}

void TestMainWindow::rightAnswerPoints()
{
    QFETCH(QStringList, options);
    QFETCH(int, points);
    Rig rig(true);  // counts of 25 and 50: two digits in the answer box
    QVERIFY(rig.click("imgInstellen"));
    for (const QString& o : options)
        QVERIFY(rig.click(o.toLatin1()));
    QVERIFY(rig.click("cmdInstellen"));
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.rightAnswer().size() == 2);
    // Boxes recorded so far are dropped, so that the size of 1 below counts the verdict alone.
    rig.dialogs.clear();
    QVERIFY(rig.answer(rig.rightAnswer()));
    QCOMPARE(rig.series().score(), points);
    QCOMPARE(rig.c<QLabel>("lblScore")->text(), QString::number(points));
    // This label counts the exercises done and not the points to be had: it shows 1 here even when
    // the answer earned 3.
    QCOMPARE(rig.c<QLabel>("lblMaxScore")->text(), QStringLiteral("1"));
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    const auto& box = rig.dialogs.boxes().first();
    QCOMPARE(box.title, QStringLiteral("PRIMA !"));
    QCOMPARE(box.icon, BoxIcon::Information);
    QCOMPARE(box.text, QStringLiteral("Je hebt het KWOLTE JUIST ingetikt.\n\nProbeer het volgende KWOLTE eens te vinden."));
    // The verdict picture keeps its image after the box has closed, so it can be read once the
    // answer has been handled.
    const QPixmap shown = rig.c<ImageBox>("imgControle")->picture();
    QCOMPARE(shown.size(), QSize(32, 32));
    QCOMPARE(shown.toImage(), markPicture("goed"));
}

void TestMainWindow::wrongAnswerMessage_data()
{
    // "w" stands for a wrong number that is only worked out once the exercise is there. The other
    // answers are typed literally and can be known beforehand to be wrong: 99 is above the highest
    // count of 50.
    QTest::addColumn<bool>("timed");
    QTest::addColumn<QString>("answer");
    // "Je tijd is om !" belongs to the time running out, not to every timed answer.
    QTest::newRow("timed, wrong digit in time") << true << "w";
    QTest::newRow("untimed, wrong digit") << false << "w";
    QTest::newRow("untimed, a space") << false << " ";
    QTest::newRow("untimed, empty") << false << "";
    QTest::newRow("untimed, two wrong digits") << false << "99";
}

void TestMainWindow::wrongAnswerMessage()
{
    QFETCH(bool, timed);
    QFETCH(QString, answer);
    Rig rig;
    // Letters are chosen so that the symbol in the message cannot be confused with the count next
    // to it.
    QVERIFY(rig.settle({timed ? "opt5" : "opt6", "opt2"}));
    QVERIFY(rig.click("cmdStarten"));
    // Symbol and count are saved now, because after the answer the window already shows the next
    // exercise.
    const QString symbol = rig.c<QLabel>("lblKwolte")->text();
    const QString count = rig.rightAnswer();
    rig.dialogs.clear();
    QVERIFY(rig.answer(answer == "w" ? rig.wrongAnswer() : answer));
    QCOMPARE(rig.series().score(), 0);
    const auto& box = rig.dialogs.boxes().first();
    QCOMPARE(box.title, QStringLiteral("OEPS ! FOUT !"));
    QCOMPARE(box.icon, BoxIcon::Exclamation);
    const QString expected = "Je hebt het KWOLTE NIET JUIST ingetikt.\n\nHet juiste KWOLTE van  " + symbol +
                             "  was " + count + ".\n\nProbeer het volgende KWOLTE eens te vinden.";
    QCOMPARE(box.text, expected);
    const QPixmap shown = rig.c<ImageBox>("imgControle")->picture();
    QCOMPARE(shown.size(), QSize(32, 32));
    QCOMPARE(shown.toImage(), markPicture("fout"));
}

void TestMainWindow::timeUpWithEmptyBoxIsWrong()
{
    Rig rig;
    QVERIFY(rig.click("cmdStarten"));
    // -1 is a value the bar does not have, so it marks that no box has been seen yet. Only the
    // first box writes to it.
    int barWhileOpen = -1;
    rig.dialogs.whileOpen([&] {
        if (barWhileOpen < 0)
            barWhileOpen = rig.c<QProgressBar>("prgBar1")->value();
    });
    // The small grid allows seven ticks. The first six fill the bar to 1 up to 6 without a box,
    // and the seventh ends the time.
    for (int k = 1; k < 7; ++k) {
        rig.tick();
        QCOMPARE(rig.c<QProgressBar>("prgBar1")->value(), k);
    }
    QVERIFY(rig.dialogs.boxes().isEmpty());
    rig.tick();
    // The bar is already back at 0 when the verdict opens and is not left standing at 7.
    QCOMPARE(barWhileOpen, 0);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QVERIFY(rig.dialogs.boxes().first().text.startsWith("Je tijd is om !\n\nJe hebt het KWOLTE NIET JUIST"));
    QCOMPARE(rig.series().judged(), 1);
    QCOMPARE(rig.window->focusWidget(), rig.c("txtAntwoord"));
}

void TestMainWindow::timeUpWithRightAnswerEarnsBonus()
{
    Rig rig(true);
    QVERIFY(rig.settle({"opt4"}));
    QVERIFY(rig.click("cmdStarten"));
    // The large grid allows 15 ticks where the small one allows 7, and its bar is wider to match:
    // 3495 twips against 2055.
    QCOMPARE(rig.c<QProgressBar>("prgBar1")->maximum(), 15);
    QCOMPARE(rig.c("prgBar1")->width(), px(3495));
    // The answer is typed but not confirmed. When the time runs out, what stands in the box is
    // judged like any other answer.
    rig.type(rig.rightAnswer());
    for (int k = 0; k < 15; ++k)
        rig.tick();
    QCOMPARE(rig.dialogs.boxes().first().title, QStringLiteral("PRIMA !"));
    // The full points are given: 1 for the answer, 1 for 50 cells and 1 for playing timed.
    QCOMPARE(rig.series().score(), 3);
}

void TestMainWindow::checkCannotRunTwice()
{
    Rig rig;
    QVERIFY(rig.click("cmdStarten"));
    // The callback runs for each box that opens. The guard makes the attempts happen in the first
    // one only, so a second box could not start them all over again.
    bool once = false;
    rig.dialogs.whileOpen([&] {
        if (once)
            return;
        once = true;
        // While the box is open the countdown is off and "Juist ?" is gone.
        QVERIFY(!rig.series().countdownRunning());
        QVERIFY(!rig.c("cmdControleer")->isEnabled());
        // Twenty ticks are well past the seven that would end an exercise, so a tick that still
        // counted would show up as a second judgement.
        for (int i = 0; i < 20; ++i)
            rig.tick();
        QTest::keyClick(rig.c("txtAntwoord"), Qt::Key_Return);
    });
    QVERIFY(rig.answer(rig.wrongAnswer()));
    QCOMPARE(rig.series().judged(), 1);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
}

void TestMainWindow::seriesEndsAfterTenChecks()
{
    Rig rig;
    QVERIFY(rig.settle({"opt6"}));
    QVERIFY(rig.click("cmdStarten"));
    // The clock is off, so these nine checks and the one after them are the only things that move
    // the series on.
    for (int i = 1; i <= 9; ++i) {
        QVERIFY(rig.answer(rig.wrongAnswer()));
        QVERIFY(rig.c("cmdControleer")->isVisible());
    }
    rig.dialogs.clear();
    QVERIFY(rig.answer(rig.wrongAnswer()));
    // The order counts: the child reads the verdict on the last exercise before being told that
    // the series is over.
    QCOMPARE(rig.dialogs.titles(), QStringList({"OEPS ! FOUT !", "EINDE VAN DE OEFENING !"}));
    const auto& end = rig.dialogs.boxes().last();
    QCOMPARE(end.text, QStringLiteral("Je hebt 10 oefeningen gemaakt.\n\nKlik op 'Nog eens' of sluit af."));
    QCOMPARE(end.icon, BoxIcon::Information);
    QVERIFY(rig.c("cmdOpnieuw")->isVisible() && rig.c("cmdOpnieuw")->isEnabled());
    QCOMPARE(rig.window->focusWidget(), rig.c("cmdOpnieuw"));
    QVERIFY(!rig.c("cmdControleer")->isVisible());
    QVERIFY(!rig.c("txtAntwoord")->isEnabled());
    // The last grid stays in view after the end, and only the controls for answering are taken
    // away.
    QVERIFY(rig.cell(0)->isVisible());
    QCOMPARE(rig.c<QLabel>("lblMaxScore")->text(), QStringLiteral("10"));
    QVERIFY(rig.click("cmdOpnieuw"));
    QVERIFY(rig.c("cmdStarten")->isVisible());
    // "Nog eens" loads a new series, which takes the count of judged exercises back to zero.
    QCOMPARE(rig.series().judged(), 0);
}

void TestMainWindow::everyCheckIsReported()
{
    Rig rig(true);
    // The spies are attached after the window has been built, so the one seriesStarted counted
    // below comes from the load that settle() causes.
    QSignalSpy started(rig.window.get(), &MainWindow::seriesStarted);
    QSignalSpy checked(rig.window.get(), &MainWindow::exerciseChecked);
    QVERIFY(rig.settle({"opt4", "opt6"}));
    QCOMPARE(started.size(), 1);
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.answer(rig.rightAnswer()));
    QVERIFY(rig.answer(rig.wrongAnswer()));
    QCOMPARE(checked.size(), 2);
    // Right and wrong answers are reported with the same two values, so the signal does not tell
    // how the child did.
    QCOMPARE(checked.at(0), QVariantList({2, 2}));
    QCOMPARE(checked.at(1), QVariantList({2, 2}));
}

void TestMainWindow::soundsFollowTheCheckBox()
{
    Rig rig;
    QVERIFY(rig.settle({"opt6"}));
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.answer(rig.wrongAnswer()));
    QCOMPARE(rig.sounds.played, QList<QByteArray>({"fout.wav"}));
    QVERIFY(rig.click("imgInstellen"));
    QVERIFY(rig.click("chkGeluid"));
    QVERIFY(!rig.c<QCheckBox>("chkGeluid")->isChecked());
    // The click on the check box has taken the focus, and answer() refuses to type until the
    // answer box has it again.
    QVERIFY(rig.click("txtAntwoord"));
    QVERIFY(rig.answer(rig.wrongAnswer()));  // the panels leave the exercise usable
    QCOMPARE(rig.sounds.played.size(), 1);
}

void TestMainWindow::enterPressesJuist()
{
    Rig rig;
    QVERIFY(rig.click("cmdStarten"));
    // Whether 7 happens to be right does not matter here, as judged() counts right and wrong
    // answers alike.
    rig.type("7");
    QTest::keyClick(rig.window->focusWidget(), Qt::Key_Enter);  // the keypad's Enter
    QCOMPARE(rig.series().judged(), 1);
    // The box is empty for the new exercise. Enter on an empty box is judged too, so the count
    // still goes up.
    QTest::keyClick(rig.window->focusWidget(), Qt::Key_Return);
    QCOMPARE(rig.series().judged(), 2);
}

// The focus goes to the answer box while an exercise waits, to the window
// itself while a verdict box is open, and to the button needed next otherwise.
void TestMainWindow::focusNeverEntersTheGrid()
{
    Rig rig;
    QVERIFY(rig.settle({"opt6"}));
    QCOMPARE(rig.window->focusWidget(), rig.c("cmdStarten"));
    QVERIFY(rig.click("cmdStarten"));
    // Offending cells are collected by name and checked afterwards, so the failure message can
    // list them all. A QVERIFY in the callback would only leave the callback.
    QStringList seen;
    rig.dialogs.whileOpen([&] {
        QWidget* focus = rig.window->focusWidget();
        for (int i = 0; i < 50; ++i) {
            if (focus == rig.cell(i) || rig.cell(i)->hasSelectedText())
                seen << rig.cell(i)->objectName();
        }
    });
    for (int k = 0; k < Series::Length; ++k)
        QVERIFY(rig.answer(rig.wrongAnswer()));
    QVERIFY2(seen.isEmpty(), qPrintable(seen.join(' ')));
    QCOMPARE(rig.window->focusWidget(), rig.c("cmdOpnieuw"));
    // Tab walks the controls but never a cell.
    for (int k = 0; k < 80; ++k) {
        // The focus widget is asked for again at each press, since the press before has moved it.
        // Sending the key to a fixed widget would not walk the chain.
        QTest::keyClick(rig.window->focusWidget(), Qt::Key_Tab);
        QVERIFY(!rig.window->focusWidget()->objectName().startsWith("txtTeken"));
    }
}

void TestMainWindow::keyboardOnlySeries()
{
    Rig rig(true);
    // Space presses the button that has the focus after loading, so no mouse is used in the whole
    // series.
    QTest::keyClick(rig.window->focusWidget(), Qt::Key_Space);  // "Starten"
    QVERIFY(rig.c("cmdControleer")->isVisible());
    for (int k = 0; k < Series::Length; ++k) {
        rig.type(rig.rightAnswer());
        QTest::keyClick(rig.window->focusWidget(), Qt::Key_Return);
    }
    // Ten right answers at 2 points each: the small grid against the clock, which are the
    // defaults.
    QCOMPARE(rig.series().score(), 20);
    for (int i = 0; i < 25; ++i)
        QCOMPARE(rig.cell(i)->text(), QStringLiteral("1"));  // nothing typed into the grid
    QTest::keyClick(rig.window->focusWidget(), Qt::Key_Space);  // "Nog eens"
    QCOMPARE(rig.window->focusWidget(), rig.c("cmdStarten"));
}

void TestMainWindow::wrongAnswerMarksTheCells_data()
{
    // With digits the target's number and its symbol are the same text; with
    // letters they are not, and 50 cells reach past the first 25.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("cells");
    QTest::newRow("digits, 25") << QStringList{"opt1", "opt3"} << 25;
    QTest::newRow("digits, 50") << QStringList{"opt1", "opt4"} << 50;
    QTest::newRow("letters, 25") << QStringList{"opt2", "opt3"} << 25;
    QTest::newRow("letters, 50") << QStringList{"opt2", "opt4"} << 50;
}

void TestMainWindow::wrongAnswerMarksTheCells()
{
    QFETCH(QStringList, options);
    QFETCH(int, cells);
    Rig rig;
    QVERIFY(rig.click("imgInstellen"));
    // Adding the two names at the end makes the last click the one that closes the panels and
    // loads. The clock is switched off so that it cannot end the exercise in between.
    for (const QString& o : std::as_const(options) + QStringList{"opt6", "cmdInstellen"})
        QVERIFY(rig.click(qPrintable(o)));
    QVERIFY(rig.click("cmdStarten"));
    // The cells that show the symbol the question shows, as the child sees them.
    const QString symbol = rig.c<QLabel>("lblKwolte")->text();
    QVERIFY(!symbol.isEmpty());
    QList<QRect> expected;
    for (int i = 0; i < 50; ++i) {
        QCOMPARE(rig.cell(i)->isVisible(), i < cells);
        if (rig.cell(i)->isVisible() && rig.cell(i)->text() == symbol)
            expected << rig.cell(i)->geometry();
    }
    // Three sources have to agree: the cells as shown, the count the answer is judged by and,
    // further down, the cells that get marked.
    QCOMPARE(int(expected.size()), rig.series().grid().count.toInt());
    QList<QRect> whileOpen;
    bool visibleWhileOpen = false;
    rig.dialogs.whileOpen([&] {
        // Once a box with marks has been recorded, later ones are ignored. An empty list is not
        // taken for a record, so the callback looks again when the right answer opens its box.
        if (!whileOpen.isEmpty())
            return;
        whileOpen = rig.window->cellMarks().marked();
        visibleWhileOpen = rig.window->cellMarks().isVisible();
    });
    QVERIFY(rig.answer(rig.wrongAnswer()));
    // The lists are compared in order, so the marks have to be listed by cell number, as the
    // expected ones were gathered.
    QCOMPARE(whileOpen, expected);
    QVERIFY(visibleWhileOpen);
    QVERIFY(!rig.window->cellMarks().isVisible());  // gone with the next exercise
    whileOpen.clear();
    QVERIFY(rig.answer(rig.rightAnswer()));
    // A right answer marks no cell, so the emptied list stays empty.
    QVERIFY(whileOpen.isEmpty());
}

void TestMainWindow::settingsStopTheCountdown()
{
    Rig rig;
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.series().countdownRunning());
    QVERIFY(rig.click("imgInstellen"));
    // Opening the settings is enough to stop the clock. It stays stopped after they are closed,
    // because a new series then waits for "Starten".
    QVERIFY(!rig.series().countdownRunning());
    for (const char* f : {"fraInstellen", "fraInstellen2", "fraInstellen3", "fraInstellen4"})
        QVERIFY(rig.c(f)->isVisible());
    QVERIFY(rig.c("cmdControleer")->isEnabled());  // the exercise stays
    QVERIFY(rig.click("cmdInstellen"));
    QVERIFY(!rig.c("fraInstellen")->isVisible());
    QVERIFY(rig.c("cmdStarten")->isVisible());
    QVERIFY(!rig.series().countdownRunning());
}

// With the panels open the child can still answer: the series keeps the grid
// size it started with until closing the panels loads a new series.
void TestMainWindow::levelSwitchWaitsForLoad()
{
    // With every cell showing the target, the right answer is the size of the grid. It tells
    // directly whether the series is still using 50 cells or already 25.
    Rig rig(true);
    QVERIFY(rig.settle({"opt4", "opt6"}));
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.click("imgInstellen"));
    QVERIFY(rig.click("opt3"));
    QVERIFY(rig.click("txtAntwoord"));
    // Still right although the option for 25 cells has been chosen: the running series has 50.
    QVERIFY(rig.answer(QStringLiteral("50")));
    // The points follow the running series as well: 1 for the answer and 1 for its 50 cells.
    QCOMPARE(rig.series().score(), 2);
    for (int i = 0; i < 50; ++i)
        QVERIFY(rig.cell(i)->isVisible());
    QVERIFY(!rig.c("img03")->isVisible());
    QCOMPARE(rig.rightAnswer(), QStringLiteral("50"));
    QVERIFY(rig.click("cmdInstellen"));
    QVERIFY(rig.click("cmdStarten"));
    QCOMPARE(rig.rightAnswer(), QStringLiteral("25"));
    QVERIFY(!rig.cell(25)->isVisible());
    QVERIFY(rig.c("img03")->isVisible());
}

void TestMainWindow::countdownWaitsWhileHidden()
{
    Rig rig;
    QVERIFY(rig.click("cmdStarten"));
    rig.tick();
    rig.tick();
    rig.window->hide();  // the agreement window stands in front
    // Twenty ticks would be enough to end even the longest exercise. None of them may count while
    // the window is hidden.
    for (int k = 0; k < 20; ++k)
        rig.tick();
    QVERIFY(rig.dialogs.boxes().isEmpty());
    QCOMPARE(rig.series().judged(), 0);
    rig.window->show();
    QVERIFY(rig.series().countdownRunning());
    rig.tick();
    // Two ticks before hiding and one after showing make 3, so the clock has gone on from where it
    // stood.
    QCOMPARE(rig.c<QProgressBar>("prgBar1")->value(), 3);
}

void TestMainWindow::untimedKeepsBarHidden()
{
    Rig rig;
    QVERIFY(rig.settle({"opt6", "opt4"}));
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(!rig.c("prgBar1")->isVisible());
    QVERIFY(!rig.series().countdownRunning());
    // The bar is set up for the size of the grid even in an untimed series, where it stays hidden.
    QCOMPARE(rig.c<QProgressBar>("prgBar1")->maximum(), 15);
    // opt6 is still chosen from the first time, so only the size changes: the maximum goes from 15
    // to 7.
    QVERIFY(rig.settle({"opt3"}));
    QVERIFY(rig.click("cmdStarten"));
    QCOMPARE(rig.c<QProgressBar>("prgBar1")->maximum(), 7);
    QCOMPARE(rig.c("prgBar1")->width(), px(2055));
}

void TestMainWindow::smallGridAfterLargeKeepsUpperCellsHidden()
{
    Rig rig;
    // The large grid comes first, because only then have the upper cells been visible and need
    // hiding again.
    QVERIFY(rig.settle({"opt4"}));
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.cell(49)->isVisible());
    QVERIFY(rig.settle({"opt3"}));
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(!rig.cell(49)->isVisible());
    QVERIFY(rig.c("img03")->isVisible());
    QCOMPARE(rig.series().level(), 1);
}

void TestMainWindow::pictureSequence()
{
    Rig rig;
    QVERIFY(rig.settle({"opt6"}));
    const int drawn = rig.series().sneeuw();
    QVERIFY(rig.click("cmdStarten"));
    // The numbers run from 1 to 9 and start again: 4 is followed by 5, and 9 gives 9 % 9 + 1,
    // which is 1. The picture drawn on loading is passed over, since starting already moves on by
    // one.
    int expected = drawn % 9 + 1;
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(rig.series().sneeuw(), expected);
        expected = expected % 9 + 1;
        // The tenth exercise is looked at but not answered, as an answer would end the series.
        if (i < 9)
            QVERIFY(rig.answer(rig.wrongAnswer()));
    }
}

void TestMainWindow::marqueeCaption()
{
    Rig rig;
    // One step moves the first character to the end. The caption of 30 spaces and KWOLTE becomes
    // 29 spaces, KWOLTE and one space, so its length stays 36.
    rig.window->tmrTitelTick();
    QCOMPARE(rig.window->windowTitle(), QString(29, ' ') + "KWOLTE ");
    rig.window->load();
    // Loading puts the caption back to its starting form, with the title text itself following at
    // the next step.
    QCOMPARE(rig.window->caption(), QString(30, ' ') + "KWOLTE");
}

// Load is called directly: an exception thrown through the toolkit's own
// frames (a click's delivery) leaves their data behind for the leak checker.
// The real program ends on it (see the missing-picture smoke test).
void TestMainWindow::missingPictureIsFatal()
{
    Rig rig;
    QVERIFY(rig.settle({"opt6"}));
    // Cutting the file to three bytes leaves it in place but without a picture that can be read,
    // so a test for the file's presence alone would not notice.
    QFile(rig.folder.path("Beeld/winter0.gif")).resize(3);  // damaged
    QVERIFY_THROWS_EXCEPTION(FatalError, rig.window->load());
    for (int i = 1; i <= 8; ++i)
        QVERIFY(QFile::remove(rig.folder.path(QStringLiteral("Beeld/winter%1.jpg").arg(i))));
    QVERIFY_THROWS_EXCEPTION(FatalError, rig.window->load());
}

void TestMainWindow::musicPanel()
{
    Rig rig;
    QSignalSpy chosen(rig.window.get(), &MainWindow::tuneChosen);
    QSignalSpy made(rig.window.get(), &MainWindow::musicChoiceMade);
    QVERIFY(rig.click("imgMuziek2"));
    // The icon is disabled for as long as its panel is open.
    QVERIFY(!rig.c("imgMuziek2")->isEnabled());
    QVERIFY(rig.c("fraMuziek")->isVisible());
    QVERIFY(rig.click("optMuziek0"));
    QVERIFY(rig.click("optMuziek5"));
    QVERIFY(rig.c<QRadioButton>("optMuziek5")->isChecked());
    QCOMPARE(chosen.size(), 2);
    // The value reported is a tune number and not the index of the button: optMuziek0 stands for 5
    // and optMuziek5 for 3.
    QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("5"));
    QCOMPARE(chosen.at(1).at(0).toString(), QStringLiteral("3"));
    // Each click on a tune is reported at once, but the choice counts as made only when the panel
    // is closed with its button.
    QCOMPARE(made.size(), 0);
    QVERIFY(rig.click("cmdMuziekKeuze"));
    QVERIFY(!rig.c("fraMuziek")->isVisible());
    QVERIFY(rig.c("imgMuziek2")->isEnabled());
    QCOMPARE(made.size(), 1);
}

void TestMainWindow::iconsReport()
{
    Rig rig;
    QSignalSpy info(rig.window.get(), &MainWindow::imgInfoClicked);
    QSignalSpy help(rig.window.get(), &MainWindow::imgHelpClicked);
    QSignalSpy exit(rig.window.get(), &MainWindow::imgSluitenClicked);
    QSignalSpy music(rig.window.get(), &MainWindow::musicToggled);
    QSignalSpy surface(rig.window.get(), &MainWindow::surfaceClicked);
    QVERIFY(rig.click("imgInfo"));
    QVERIFY(rig.click("imgHelp"));
    QVERIFY(rig.click("imgMuziek"));
    // The keyboard reaches the icons too.
    rig.c("imgSluiten")->setFocus();
    // Space is sent to the icon after it has been given the focus, in place of a mouse click.
    QTest::keyClick(rig.c("imgSluiten"), Qt::Key_Space);
    // This click and the next are sent straight to the window, and together they may give only one
    // surfaceClicked. The first point is at 14000 twips, to the right of the 12015 that img01 is
    // wide; the second is in the middle of a button.
    QTest::mouseClick(rig.window.get(), Qt::LeftButton, {}, pxPoint(14000, 2000));
    QTest::mouseClick(rig.window.get(), Qt::LeftButton, {}, rig.c("cmdStarten")->geometry().center());
    QCOMPARE(info.size(), 1);
    QCOMPARE(help.size(), 1);
    QCOMPARE(music.size(), 1);
    QCOMPARE(exit.size(), 1);
    QCOMPARE(surface.size(), 1);
}

void TestMainWindow::questionsAndVerdictsAreSpoken()
{
    Rig rig(true);  // every cell holds the digit 1
    QVERIFY(rig.settle({"opt6"}));
    QVERIFY(rig.click("cmdStarten"));
    const QString question = QStringLiteral("Hoeveel keer zie je het cijfer één in de gele vakjes?");
    QCOMPARE(rig.speaker.said, QStringList({question}));
    QTest::mouseClick(rig.c("lblKwolte"), Qt::LeftButton);  // the red symbol says it again
    QCOMPARE(rig.speaker.said.size(), 2);
    // The list is copied while the box is open. By the time answer() returns, the next question
    // has been added, and the verdict is no longer the last thing said.
    QStringList saidWhileOpen;
    rig.dialogs.whileOpen([&] { saidWhileOpen = rig.speaker.said; });
    QVERIFY(rig.answer(QStringLiteral("3")));
    QCOMPARE(rig.sounds.played.size(), 1);
    QCOMPARE(saidWhileOpen.last(), QStringLiteral("Jammer, er waren er vijfentwintig."));
    QCOMPARE(rig.speaker.said.last(), question);  // the next exercise asks again
    QVERIFY(rig.answer(QStringLiteral("25")));
    QCOMPARE(saidWhileOpen.last(), QStringLiteral("Goed zo!"));
    // With the sounds off nothing is said.
    QVERIFY(rig.click("imgInstellen"));
    QVERIFY(rig.click("chkGeluid"));
    QVERIFY(rig.click("cmdInstellen"));
    // Counted after the new series has been loaded, so only what is said from the start of the
    // exercise onwards could raise it.
    const int before = rig.speaker.said.size();
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.answer(QStringLiteral("3")));
    QTest::mouseClick(rig.c("lblKwolte"), Qt::LeftButton);
    QCOMPARE(rig.speaker.said.size(), before);
    QVERIFY(rig.speaker.stops > 0);
}

// The child sees what is judged: a click on a cell and the keys after it
// change no cell, and no cell ever takes the focus.
void TestMainWindow::cellsCannotBeChanged()
{
    Rig rig;
    QVERIFY(rig.settle({"opt4", "opt6"}));  // all 50 cells, no clock
    QVERIFY(rig.click("cmdStarten"));
    // A copy of the cells from before the clicks, to be compared with what the labels show
    // afterwards.
    const QStringList cells = rig.series().grid().cells;
    for (int i = 0; i < 50; ++i) {
        QLabel* cell = rig.cell(i);
        QCOMPARE(cell->focusPolicy(), Qt::NoFocus);
        QVERIFY(clickControl(cell, "cell"));
        // The keys are sent to the cell itself, as if it had the focus, which is a harder test
        // than typing where the focus really is.
        QTest::keyClicks(cell, QStringLiteral("3x"));
        QTest::keyClick(cell, Qt::Key_Backspace);
        QCOMPARE(rig.window->focusWidget(), rig.c("txtAntwoord"));
    }
    for (int i = 0; i < 50; ++i)
        QCOMPARE(rig.cell(i)->text(), cells.at(i));
    // The wrong answer's marks frame exactly the cells that show the symbol,
    // and the box counts just as many.
    rig.c<QLineEdit>("txtAntwoord")->clear();
    const QString symbol = rig.c<QLabel>("lblKwolte")->text();
    QList<QRect> shown;
    for (int i = 0; i < 50; ++i) {
        if (rig.cell(i)->text() == symbol)
            shown << rig.cell(i)->geometry();
    }
    QList<QRect> marked;
    // The marks are gone with the next exercise, so they have to be copied while the box is open.
    rig.dialogs.whileOpen([&] { marked = rig.window->cellMarks().marked(); });
    const QString count = rig.rightAnswer();
    QVERIFY(rig.answer(rig.wrongAnswer()));
    QCOMPARE(marked, shown);
    QCOMPARE(QString::number(shown.size()), count);
}

// After a wrong answer with a panel open, the panel's options stay whole: the
// marks lie in front of the cells and behind every panel.
void TestMainWindow::marksLieUnderOpenPanels_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QStringList>("panels");
    QTest::newRow("Kies de muziek") << "imgMuziek2" << QStringList{"fraMuziek"};
    QTest::newRow("settings") << "imgInstellen"
                              << QStringList{"fraInstellen", "fraInstellen2", "fraInstellen3", "fraInstellen4"};
}

void TestMainWindow::marksLieUnderOpenPanels()
{
    QFETCH(QString, icon);
    QFETCH(QStringList, panels);
    Rig rig(true);  // every cell holds the symbol: every cell is marked
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.click(qPrintable(icon)));
    // Opening a panel moves the focus away. This click brings it back for answer() and leaves the
    // panel open.
    QVERIFY(rig.click("txtAntwoord"));  // back to the answer, the panel open
    QWidget* stage = rig.c("img01")->parentWidget();
    const CellMarks& marks = rig.window->cellMarks();
    // Counts the marks that really pass under a panel. Without it the test would also succeed if
    // no mark and panel overlapped at all.
    int covered = 0;
    QStringList wrong;
    rig.dialogs.whileOpen([&] {
        if (!marks.isVisible())
            return;
        const QObjectList order = stage->children();  // later children lie in front
        for (int i = 0; i < 25; ++i) {
            if (order.indexOf(rig.cell(i)) > order.indexOf(&marks))
                wrong << rig.cell(i)->objectName() + " in front of the marks";
        }
        // Rendering the whole stage shows what the child would see, with the panels painted over
        // the marks.
        const QImage shown = stage->grab().toImage();
        for (const QString& name : panels) {
            QWidget* panel = rig.window->controls()[name];
            if (order.indexOf(panel) < order.indexOf(&marks))
                wrong << name + " behind the marks";
            for (const QRect& cell : marks.marked()) {
                // The middle of the frame's left side, where it lies on the panel.
                const QPoint frame(cell.left() - 3, cell.center().y());
                // Only points that fall on the panel are looked at. The cell at 240 twips has its
                // point left of fraMuziek, which starts at 240 too, and is skipped; the one at 960
                // has its point inside the panel's 240 to 2535.
                if (!panel->geometry().contains(frame))
                    continue;
                ++covered;
                const QColor seen = shown.pixelColor(frame);
                // A range is used instead of one exact colour, so shades near the orange of the
                // marks are found as well.
                if (seen.red() > 200 && seen.green() > 90 && seen.green() < 170 && seen.blue() < 60)
                    wrong << QStringLiteral("orange on %1 at %2,%3").arg(name).arg(frame.x()).arg(frame.y());
            }
        }
    });
    QVERIFY(rig.answer(QStringLiteral("3")));
    QVERIFY(marks.marked().isEmpty() || !marks.isVisible());
    QVERIFY2(covered > 0, "no mark lay under the panel");
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
}

// What a screen reader is told of the exercise screen.
void TestMainWindow::screenReaderSeesTheGame()
{
    // This has to come before the window is built. Qt keeps the accessible interface it first
    // makes for an object, so one made earlier would stay in use.
    installAccessibleControls();
    Rig rig(true);  // every cell holds the digit 1
    QVERIFY(rig.settle({"opt4", "opt6"}));
    QVERIFY(rig.click("cmdStarten"));
    auto reader = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w); };

    QAccessibleInterface* window = reader(rig.window.get());
    QCOMPARE(window->role(), QAccessible::Window);
    // The name stays the plain word, without the leading spaces that the moving title has.
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("KWOLTE"));

    // Cells by column and row as shown, from the top left: cell 29 first, 20 last.
    const QList<std::pair<int, QString>> cells = {
        {29, "vakje 1, rij 1: 1"}, {25, "vakje 5, rij 1: 1"}, {17, "vakje 1, rij 6: 1"}, {0, "vakje 3, rij 9: 1"},
        {20, "vakje 5, rij 10: 1"}};
    for (const auto& [index, name] : cells) {
        QAccessibleInterface* cell = reader(rig.cell(index));
        QCOMPARE(cell->role(), QAccessible::StaticText);
        QCOMPARE(cell->text(QAccessible::Name), name);
        QVERIFY(cell->state().readOnly);
        QVERIFY(!cell->state().editable);
        QVERIFY(!cell->state().focusable);
        // A cell may offer its text for reading, but then without an interface for editing it.
        QVERIFY(!cell->textInterface() || !cell->editableTextInterface());
    }

    // The red symbol is a button named by the question; pressing it says it again.
    QAccessibleInterface* symbol = reader(rig.c("lblKwolte"));
    QCOMPARE(symbol->role(), QAccessible::Button);
    QCOMPARE(symbol->text(QAccessible::Name), QStringLiteral("Hoeveel keer zie je het cijfer één in de gele vakjes?"));
    QVERIFY(symbol->actionInterface());
    QVERIFY(symbol->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    const int said = rig.speaker.said.size();
    symbol->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(rig.speaker.said.size(), said + 1);

    // The icons are named by their tool tip and not described by it again.
    for (const char* name : {"imgInfo", "imgMuziek", "imgMuziek2", "imgHelp", "imgInstellen", "imgSluiten"}) {
        QAccessibleInterface* icon = reader(rig.c(name));
        QCOMPARE(icon->role(), QAccessible::PushButton);
        QCOMPARE(icon->text(QAccessible::Name), rig.c(name)->toolTip());
        QCOMPARE(icon->text(QAccessible::Description), QString());
    }

    // The verdict picture says what it shows.
    QString verdict;
    // NoRole is kept if the callback never runs, so the comparison below would fail and not pass
    // by chance.
    QAccessible::Role verdictRole = QAccessible::NoRole;
    rig.dialogs.whileOpen([&] {
        verdict = reader(rig.c("imgControle"))->text(QAccessible::Name);
        verdictRole = reader(rig.c("imgControle"))->role();
    });
    QVERIFY(rig.answer(QStringLiteral("50")));
    QCOMPARE(verdictRole, QAccessible::Graphic);
    QCOMPARE(verdict, QStringLiteral("goed"));
    QVERIFY(rig.answer(QStringLiteral("3")));
    QCOMPARE(verdict, QStringLiteral("fout"));

    // The answer box is what the child types into, named by its label.
    QAccessibleInterface* answer = reader(rig.c("txtAntwoord"));
    QCOMPARE(answer->role(), QAccessible::EditableText);
    QVERIFY(answer->state().editable);
    QVERIFY(answer->editableTextInterface());
    QTest::keyClicks(rig.c("txtAntwoord"), QStringLiteral("12"));
    // The box was emptied for the new exercise, so the two characters just typed are its whole
    // text.
    QCOMPARE(answer->textInterface()->text(0, 2), QStringLiteral("12"));
    const auto labelled = answer->relations(QAccessible::Label);
    QVERIFY(!labelled.isEmpty());
    // Each relation is a pair of an interface and its kind. The object behind the first one has to
    // be the label that is the box's buddy.
    QCOMPARE(labelled.first().first->object(), rig.c("lblOpdracht3"));
}

void TestMainWindow::clockStartsWhenTheQuestionHasBeenSaid_data()
{
    QTest::addColumn<bool>("sounds");
    QTest::newRow("sounds on: after the question") << true;
    QTest::newRow("sounds off: at once") << false;
}

// A child who listens first loses no time: the bar starts to fill when the
// question has been said, and saying it again leaves the clock alone.
void TestMainWindow::clockStartsWhenTheQuestionHasBeenSaid()
{
    QFETCH(bool, sounds);
    Rig rig;
    // While this is set, a saying stays unfinished until finishSaying() is called. It has to be
    // set before the start, or the first question would already have ended.
    rig.speaker.holding = true;
    if (!sounds)
        QVERIFY(rig.settle({"chkGeluid"}));
    QVERIFY(rig.click("cmdStarten"));
    auto* bar = rig.c<QProgressBar>("prgBar1");
    QVERIFY(bar->isVisible());
    // The bar is there from the beginning but stays empty while the question is being said.
    QCOMPARE(bar->value(), 0);
    if (sounds) {
        QCOMPARE(rig.speaker.unsaid(), 1);
        QVERIFY(!rig.series().countdownRunning());
        // Ten ticks are more than the seven the small grid allows, so a clock that was already
        // running would have opened a box.
        for (int k = 0; k < 10; ++k)
            rig.tick();
        QCOMPARE(bar->value(), 0);
        QVERIFY(rig.dialogs.boxes().isEmpty());
        // Asked again before the end: the clock waits for this saying.
        QTest::mouseClick(rig.c("lblKwolte"), Qt::LeftButton);
        QCOMPARE(rig.speaker.said.size(), 2);
        QVERIFY(!rig.series().countdownRunning());
        // Two sayings have been asked for, yet ending one leaves none open: the repeat has taken
        // the place of the first question and was not queued behind it.
        rig.speaker.finishSaying();
    }
    QCOMPARE(rig.speaker.unsaid(), 0);
    QVERIFY(rig.series().countdownRunning());
    rig.tick();
    rig.tick();
    // Asked again while the clock runs: it neither stops nor starts over.
    QTest::mouseClick(rig.c("lblKwolte"), Qt::LeftButton);
    QVERIFY(rig.series().countdownRunning());
    rig.speaker.finishSaying();
    rig.tick();
    // Two ticks before the repeat and one after it make 3. A clock that had started over would
    // show 1.
    QCOMPARE(bar->value(), 3);
    QCOMPARE(rig.window->focusWidget(), rig.c("txtAntwoord"));
}

// The verdict is said to its end: the next question queues behind it, and
// the next clock waits for both.
void TestMainWindow::nextQuestionWaitsForTheVerdict()
{
    Rig rig(true);  // every cell holds the digit 1
    rig.speaker.holding = true;
    QVERIFY(rig.click("cmdStarten"));
    rig.speaker.finishSaying();
    QVERIFY(rig.answer(QStringLiteral("3")));
    const QString question = QStringLiteral("Hoeveel keer zie je het cijfer één in de gele vakjes?");
    // The first entry is the question from the start and is skipped, which leaves the verdict and
    // the question after it.
    QCOMPARE(rig.speaker.said.mid(1),
             QStringList({QStringLiteral("Jammer, er waren er vijfentwintig."), question}));
    // Both questions were asked for in the queued way. The verdict is missing from this list, so
    // it was said by the direct call.
    QCOMPARE(rig.speaker.saidNext, QStringList({question, question}));  // queued, never cutting
    QCOMPARE(rig.speaker.unsaid(), 2);
    QVERIFY(!rig.series().countdownRunning());
    // Sayings end in the order they were asked for. With the verdict done the question is still
    // open, and the clock has to go on waiting.
    rig.speaker.finishSaying();  // the verdict
    QVERIFY(!rig.series().countdownRunning());
    rig.speaker.finishSaying();  // the question
    QVERIFY(rig.series().countdownRunning());
}

// The window manager's minimise: the window comes back maximised at once,
// and no time passes while it is out of sight.
void TestMainWindow::minimisedComesBackAndTheClockWaits()
{
    Rig rig;
    QVERIFY(rig.click("cmdStarten"));
    rig.tick();
    rig.window->setWindowState(Qt::WindowMinimized);
    QVERIFY(!rig.series().countdownRunning());
    // Enough ticks to end the exercise almost three times over, had they counted.
    for (int k = 0; k < 20; ++k)
        rig.tick();
    QCOMPARE(rig.series().judged(), 0);
    // The window restores itself through the event loop, so the check is repeated until it holds
    // or the time for it runs out.
    QTRY_VERIFY(!(rig.window->windowState() & Qt::WindowMinimized));
    QVERIFY(rig.window->windowState() & Qt::WindowMaximized);
    QVERIFY(rig.window->isVisible());
    QVERIFY(rig.series().countdownRunning());
    rig.tick();
    // One tick before minimising and one after coming back; the twenty in between have left no
    // trace.
    QCOMPARE(rig.c<QProgressBar>("prgBar1")->value(), 2);
}

void TestMainWindow::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    // Five buttons with two keys each give ten rows. Qt reports the main Enter key as Key_Return
    // and the one on the keypad as Key_Enter, so a button has to handle both.
    for (const char* name : {"cmdStarten", "cmdControleer", "cmdOpnieuw", "cmdInstellen", "cmdMuziekKeuze"}) {
        QTest::addRow("%s, Enter", name) << name << int(Qt::Key_Return);
        QTest::addRow("%s, keypad Enter", name) << name << int(Qt::Key_Enter);
    }
}

void TestMainWindow::enterPressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    Rig rig;
    // The other buttons appear only later, so the window is first brought to the state in which
    // the button can be used: a running exercise, a finished series or an open panel.
    if (button != "cmdStarten")
        QVERIFY(rig.click("cmdStarten"));
    if (button == "cmdOpnieuw") {
        for (int k = 0; k < Series::Length; ++k)
            QVERIFY(rig.answer(rig.wrongAnswer()));
    }
    if (button == "cmdInstellen")
        QVERIFY(rig.click("imgInstellen"));
    if (button == "cmdMuziekKeuze")
        QVERIFY(rig.click("imgMuziek2"));
    auto* b = rig.c<QPushButton>(button.toLatin1());
    QVERIFY(b->isVisible());
    // Reached with the keyboard, as a child would.
    for (int k = 0; k < 80 && rig.window->focusWidget() != b; ++k)
        QTest::keyClick(rig.window->focusWidget(), Qt::Key_Tab);
    QCOMPARE(rig.window->focusWidget(), b);
    // The spy is attached after the walk with Tab, so it counts only what the Enter key does.
    QSignalSpy pressed(b, &QPushButton::clicked);
    // A real keypad sends its Enter together with this modifier, and a check for no modifiers at
    // all would miss it.
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(rig.window->focusWidget(), Qt::Key(key), keypad);
    QCOMPARE(pressed.size(), 1);
}

void TestMainWindow::focusedButtonIsFramed_data()
{
    QTest::addColumn<QString>("button");
    for (const char* name : {"cmdStarten", "cmdControleer", "cmdOpnieuw", "cmdInstellen", "cmdMuziekKeuze"})
        QTest::newRow(name) << name;
}

// Plain to see: a frame of the focus colour at least three pixels deep on
// every side, where there is none without the focus.
void TestMainWindow::focusedButtonIsFramed()
{
    QFETCH(QString, button);
    Rig rig;
    auto* b = rig.c<QPushButton>(button.toLatin1());
    // Some of the buttons lie on panels that are closed at first. A widget takes the focus only
    // when it is enabled and visible, and that includes its parents.
    b->parentWidget()->show();
    b->show();
    b->setEnabled(true);
    // Walks inwards from the middle of all four sides at once and returns the first depth at which
    // one of the four pixels is not the frame colour. With a frame three pixels deep, the depths
    // 0, 1 and 2 match and the result is 3. Half the shorter side is the limit, where opposite
    // points meet.
    const auto frameDepth = [b] {
        const QImage shot = b->grab().toImage();
        const int w = shot.width(), h = shot.height();
        int depth = 0;
        for (; depth < qMin(w, h) / 2; ++depth) {
            const QPoint onEdges[] = {{w / 2, depth}, {w / 2, h - 1 - depth}, {depth, h / 2}, {w - 1 - depth, h / 2}};
            for (const QPoint& p : onEdges) {
                if (shot.pixel(p) != FocusFrame)
                    return depth;
            }
        }
        return depth;
    };
    // The focus is moved to the window first, so the button is measured once without it and the
    // frame found later is due to the focus alone.
    rig.window->setFocus();
    QCOMPARE(frameDepth(), 0);
    b->setFocus(Qt::TabFocusReason);
    QVERIFY(b->hasFocus());
    QVERIFY2(frameDepth() >= 3, qPrintable(QString::number(frameDepth())));
}

// A machine with a mouse and a keyboard only sees the game as it always was;
// a click on a cell still puts a dot on it.
void TestMainWindow::noPadWithoutATouchScreen()
{
    Rig rig;
    QVERIFY(rig.click("cmdStarten"));
    // The pad is looked up by its object name. It has to exist even here, and only stay hidden.
    QWidget* pad = rig.window->findChild<QWidget*>("numberPad");
    QVERIFY(pad && !pad->isVisible());
    QVERIFY(clickControl(rig.cell(3), "txtTeken3"));
    QVERIFY(rig.window->cellDots().isDotted(3));
    QVERIFY(!pad->isVisible());
    // Putting a dot on a cell leaves the focus in the answer box, so the child can go on typing.
    QCOMPARE(rig.window->focusWidget(), rig.c("txtAntwoord"));
    QVERIFY(rig.answer(rig.rightAnswer()));
    // The dots belong to one exercise and are cleared when the answer brings up the next.
    QVERIFY(!rig.window->cellDots().isDotted(3));
}

// Supplies main(), with the QApplication that the widgets need, and runs the test slots. The
// include after it brings in the generated meta-object code, which is needed here because the
// class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

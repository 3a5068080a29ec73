/*
 * Plays the game from the intro to the goodbye in one process, with dialogs, desktop, sounds,
 * speaker, history and music player replaced by objects that record what they are asked. A Rig
 * starts a Program in a folder of its own; startUp() fires the intro's timer by hand, which asks
 * the name and opens the main window. From there tests click controls by name and look at the
 * windows, the logs and the score file. Answers to dialogs are queued before the step that asks,
 * and waitForScores() comes before the score file is read.
 */
#include "AccessibleControls.h"
#include "AgreementWindow.h"
#include "AppFolder.h"
#include "ClickableLabel.h"
#include "Clicks.h"
#include "FakeDesktop.h"
#include "FatalError.h"
#include "FileLock.h"
#include "GoodbyeWindow.h"
#include "HelpWindow.h"
#include "IntroWindow.h"
#include "MainWindow.h"
#include "MediaPlayer.h"
#include "MusicHostWindow.h"
#include "Program.h"
#include "RandomSource.h"
#include "RecordingDialogs.h"
#include "RecordingHistory.h"
#include "RecordingSounds.h"
#include "RecordingSpeaker.h"
#include "SoundEffects.h"
#include "ScoreWorker.h"
#include "TopTenWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using namespace kwolte;

namespace {

// A player that reports its new state at once.
class InstantPlayer final : public MediaPlayer {
public:
    // The log belongs to the Rig and is only referred to, so it has to outlive the player.
    explicit InstantPlayer(QStringList& log) : m_log(log) {}
    // Only the bare file name is logged, which keeps the expected lists independent of the folder
    // the game runs in.
    void setFileName(const QString& path) override { m_log << "file " + QFileInfo(path).fileName(); }
    // The state changes within the call, so code that asks playState() straight after play() or
    // stop() already sees the new one and can switch the other way.
    void play() override { m_state = Playing; m_log << "play"; }
    void stop() override { m_state = Stopped; m_log << "stop"; }
    int playState() override { return m_state; }
    void setPlayCount(int count) override { m_log << QStringLiteral("count %1").arg(count); }

private:
    QStringList& m_log;
    int m_state = Stopped;
};


// The order of the members matters: they are destroyed in reverse, so `program`, declared last,
// goes first, while the log, the services and the folders it was given still exist.
struct Rig {
    AppFolder folder;
    QTemporaryDir userFolder;
    RecordingDialogs dialogs;
    FakeDesktop desktop;
    ClockRandom random;
    RecordingSounds sounds;
    RecordingSpeaker speaker;
    RecordingHistory history;
    QStringList music;
    std::unique_ptr<Program> program;

    explicit Rig(const StartSettings& start = StartSettings())
    {
        // The current folder belongs to the whole process, so each rig sets it to its own folder
        // again.
        QDir::setCurrent(folder.path());
        QFile help(folder.path("Data/Help.txt"));
        help.open(QIODevice::WriteOnly);
        help.write("Hallo\r\nDag\r\n");
        help.close();
        make(start);
    }

    // The player factory captures `this`, so a Rig has to stay where it was built. Once start()
    // returns, the intro is on the screen and waits for its timer.
    void make(const StartSettings& start)
    {
        program = std::make_unique<Program>(ProgramServices{
            folder.paths(), dialogs, desktop, random, sounds, speaker,
            [this] { return std::make_unique<InstantPlayer>(music); },
            MakerAddresses{"maker@example.org", "https://example.org/kwolte"}, userFolder.path(), history,
            start});
        program->start();
    }
    // The program ends and is started again in the same folder.
    void restart()
    {
        // Reset first: a plain assignment in make() would build the new program while the old one
        // still lives. The new one gets default settings, not those the rig was built with.
        program.reset();
        make(StartSettings());
    }

    // Without an argument the name is null and no answer is queued; an empty name is not null and
    // is queued as typed. The tick is called directly instead of waiting out the intro's 3
    // seconds, and the whole start-up runs inside that call.
    void startUp(const QString& name = QString())
    {
        if (!name.isNull())
            dialogs.typeNext(name);
        program->intro().window()->timer1Tick();
        // Objects given to deleteLater() would otherwise stay until control is back in an event
        // loop, which a test may never reach.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    MainWindow* main() const { return program->main().window(); }
    [[nodiscard]] bool click(const char* name) const { return clickNamed(main(), name); }
    // Types into the answer box and presses "Juist ?".
    [[nodiscard]] bool answer(const QString& text) const
    {
        // The keys go to whatever has the focus in the main window, so this also relies on the
        // game putting the focus in the answer box. An empty text types nothing and just has the
        // exercise checked.
        QTest::keyClicks(main()->focusWidget(), text);
        return click("cmdControleer");
    }
    // Belongs to the exercise now on the screen, so it has to be read anew for each one, before
    // the answer is given.
    QString rightAnswer() const { return main()->series().grid().count; }
    void settleDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// The window manager's close (Alt+F4) reaches the widget through its QWindow.
void closeFromDesktop(QWidget* w)
{
    // The widget must have been shown before: until its native window exists, windowHandle() is
    // null and there is nothing to send the event to.
    QCloseEvent event;
    QCoreApplication::sendEvent(w->windowHandle(), &event);
}

} // namespace

// Each test builds a Rig of its own, so names, scores and recorded calls do not carry over from
// one test to the next.
class TestProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void introAlone();
    void startUpSequence();
    void nameQuestion_data();
    void nameQuestion();
    void introTickDuringSequenceDoesNothing();
    void agreementReturnsToTheSameExercise();
    void agreementLinks();
    void helpOnceAndClosedBySurfaceClick();
    void missingHelpFileIsReported();
    void exitYesLeadsThroughTopTen();
    void exitNoLeadsStraightToGoodbye();
    void desktopCloseRequests();
    void desktopCloseOnTopTenLeadsToGoodbye();
    void goodbyeWithoutPictureIsFatal();
    void scoresAreKeptAfterEveryCheck();
    void wholeSeriesToTopTenAndGoodbye();
    void nameIsKeptBeforeTheFirstAnswer();
    void musicControlsReachThePlayer();
    void theEndStopsTheMusic();
    void screenReaderNamesEveryWindow();
    void minimisedWindowsComeBackMaximised_data();
    void minimisedWindowsComeBackMaximised();
    void helpClosesAndGivesTheKeyboardBack_data();
    void helpClosesAndGivesTheKeyboardBack();
    void exitQuestionClosedReturnsToTheGame();
    void theEndSavesACheckThatWaited();
    void aHeldLockNeitherFreezesNorLoses();
    void everyJudgedExerciseGoesToTheHistory();
    void historyTakesTheNameWithoutSpaces();
    void startSettingsShapeTheGame();
};

void TestProgram::introAlone()
{
    Rig rig;
    IntroWindow* intro = rig.program->intro().window();
    QVERIFY(intro && intro->isVisible());
    QVERIFY(!rig.program->main().isOpen());
    QCOMPARE(intro->timer1().interval(), 3000);
    QVERIFY(intro->timer1().isActive());
    QVERIFY(intro->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(intro->controls().get<QLabel>("Label1")->text(), QStringLiteral("Kwolte"));
    QCOMPARE(intro->controls().get<QLabel>("lblVersion")->text(), QStringLiteral("Versie 1.0"));
}

void TestProgram::startUpSequence()
{
    Rig rig;
    rig.startUp("Anna");
    // The music window's Load and the start-up each run Start, Wissel, Wissel.
    const QStringList once = {"file cooleys.mid", "play", "stop", "play"};
    // The comparison is exact: eight calls in this order, and one call more or less fails. The
    // tune ends up playing because each round finishes with "play".
    QCOMPARE(rig.music, once + once);
    QVERIFY(rig.program->music().isOpen());
    QVERIFY(!rig.program->music().window()->isVisible());
    QVERIFY(rig.main()->isVisible());
    QVERIFY(rig.main()->windowState() & Qt::WindowMaximized);
    QVERIFY(!rig.program->intro().isOpen());
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    const auto& box = rig.dialogs.boxes().first();
    QVERIFY(box.isInput);
    QCOMPARE(box.title, QStringLiteral("JE NAAM IS ..."));
    QCOMPARE(box.text, QStringLiteral("Vul even je naam in. (maximum 15 tekens a.u.b.)\n\n"
                                      "Gebruik in dit scherm even de knop 'HELP'\n"
                                      "voor iets meer uitleg bij dit programma."));
}

// An empty name becomes "vriendje". Anything else stays as typed: spaces are not trimmed, and the
// 15 characters asked for in the question are a request, not a limit that cuts the name.
void TestProgram::nameQuestion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("cancel or empty") << "" << "vriendje";
    QTest::newRow("a name") << "Anna" << "Anna";
    QTest::newRow("spaces only stay") << "   " << "   ";
    QTest::newRow("longer than 15 stays whole") << "Maximiliaan-Alexander" << "Maximiliaan-Alexander";
    QTest::newRow("10,000 characters stay whole") << QString(10000, QLatin1Char('x')) << QString(10000, QLatin1Char('x'));
}

void TestProgram::nameQuestion()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    Rig rig;
    rig.startUp(typed);
    QCOMPARE(rig.program->player().name, name);
    // The name goes whole into the top ten, which stays ten lines.
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.answer(rig.rightAnswer()));
    // The score file is not written within the answer itself, so without this wait the file might
    // not be there yet.
    rig.program->waitForScores();
    QFile file(rig.folder.path("Data/scores1.dat"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith('"' + name.toLatin1() + "\","));
    // Ten line ends after a single check: the file is filled up to ten lines from the start, and
    // even a name of 10,000 characters takes just one of them.
    QCOMPARE(bytes.count("\r\n"), 10);
    // Queued before the call, because exitSequence() asks its question and acts on the answer
    // before it returns.
    rig.dialogs.answerNext(BoxAnswer::No);
    rig.program->exitSequence();
    auto* goodbye = rig.program->goodbye().window();
    QCOMPARE(goodbye->controls().get<QLabel>("lblNaam")->text(), name);
}

// While the name question is open the first tick has not returned yet, so a second tick would run
// the start-up inside itself. The counter lets the hook tick only once; if a second question did
// open, the test would fail on the count instead of nesting without end.
void TestProgram::introTickDuringSequenceDoesNothing()
{
    Rig rig;
    IntroWindow* intro = rig.program->intro().window();
    int inputs = 0;
    rig.dialogs.whileOpen([&] {
        if (++inputs == 1)
            intro->timer1Tick();
    });
    intro->timer1Tick();
    QCOMPARE(inputs, 1);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
}

void TestProgram::agreementReturnsToTheSameExercise()
{
    Rig rig;
    rig.startUp("Bo");
    MainWindow* main = rig.main();
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.answer(rig.rightAnswer()));
    const int score = main->series().score();
    // Guards the comparison further down: with a score of 0, a series that had been reset would
    // look the same as one that was kept.
    QVERIFY(score > 0);
    const QString target = main->control<QLabel>("lblKwolte")->text();
    QVERIFY(rig.click("imgInfo"));
    AgreementWindow* agreement = rig.program->agreement().window();
    QVERIFY(agreement && agreement->isVisible());
    QVERIFY(!main->isVisible());
    QCOMPARE(agreement->windowTitle(), QStringLiteral("   ZELMOT - Uw partner in educatieve software"));
    QVERIFY(agreement->controls().get<QPlainTextEdit>("Text2")->toPlainText().size() > 4000);
    // Nobody can answer behind the agreement: the countdown waits.
    QVERIFY(!main->series().countdownRunning());
    // With the default settings an exercise lasts 7 ticks, so 20 would end it if they counted.
    // That judged() is still 1 afterwards shows that they did not.
    for (int k = 0; k < 20; ++k)
        main->series().countdownTick();
    QVERIFY(clickNamed(agreement, "cmdSluit"));
    rig.settleDeletes();
    QVERIFY(main->isVisible());
    QVERIFY(main->series().countdownRunning());
    QVERIFY(!rig.program->agreement().isOpen());
    QCOMPARE(main->series().score(), score);
    QCOMPARE(main->series().judged(), 1);
    QCOMPARE(main->control<QLabel>("lblKwolte")->text(), target);
}

// Both addresses come from the MakerAddresses the rig passes in. A click hands the link to the
// desktop, which only records it here, so no mail program or browser opens.
void TestProgram::agreementLinks()
{
    Rig rig;
    rig.startUp();
    QVERIFY(rig.click("imgInfo"));
    AgreementWindow* agreement = rig.program->agreement().window();
    auto* mail = agreement->controls().get<ClickableLabel>("lblMail");
    auto* url = agreement->controls().get<ClickableLabel>("lblURL");
    QCOMPARE(mail->text(), QStringLiteral("maker@example.org"));
    QCOMPARE(url->text(), QStringLiteral("https://example.org/kwolte"));
    QCOMPARE(mail->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(mail->cursor().hotSpot(), QPoint(13, 5));
    QTest::mouseClick(mail, Qt::LeftButton);
    QTest::mouseClick(url, Qt::LeftButton);
    QCOMPARE(rig.desktop.links.size(), 2);
    const QUrl mailto = rig.desktop.links.at(0);
    QCOMPARE(mailto.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mailto.path(), QStringLiteral("maker@example.org"));
    QCOMPARE(QUrlQuery(mailto).queryItemValue("subject", QUrl::FullyDecoded),
             QStringLiteral("Een bedenking, een vraagje, ... voor ZELMOT."));
    // The subject has spaces in it; they must be percent-encoded in the link itself and come back
    // only on decoding, as checked just above.
    QVERIFY(!mailto.toEncoded().contains(' '));
    QCOMPARE(rig.desktop.links.at(1), QUrl("https://example.org/kwolte"));
}

void TestProgram::helpOnceAndClosedBySurfaceClick()
{
    Rig rig;
    rig.startUp();
    MainWindow* main = rig.main();
    QVERIFY(rig.click("imgHelp"));
    HelpWindow* help = rig.program->help().window();
    QVERIFY(help && help->isVisible());
    QVERIFY(rig.click("imgHelp"));
    // The same pointer: a second press of the icon keeps the window that is open instead of
    // putting another in its place.
    QCOMPARE(rig.program->help().window(), help);
    // A click on a picture is not a click on the surface.
    QTest::mouseClick(main->control("img01"), Qt::LeftButton);
    QVERIFY(rig.program->help().isOpen());
    // Large enough for the point (1300, 850) to fall inside the window, beside its controls. On a
    // smaller window the click could miss the bare surface.
    main->resize(1400, 900);
    QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(1300, 850));
    QVERIFY(!rig.program->help().isOpen());
    QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(1300, 850));  // nothing to close: nothing happens
}

void TestProgram::missingHelpFileIsReported()
{
    Rig rig;
    rig.startUp();
    // Forgets the name question, so that the one box counted below is the message about the help
    // file.
    rig.dialogs.clear();
    QVERIFY(QFile::remove(rig.folder.path("Data/Help.txt")));
    QVERIFY(rig.click("imgHelp"));
    QVERIFY(!rig.program->help().isOpen());
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QCOMPARE(rig.dialogs.boxes().first().icon, BoxIcon::Exclamation);
    QVERIFY(rig.main()->isVisible());
}

void TestProgram::exitYesLeadsThroughTopTen()
{
    Rig rig;
    rig.startUp("Zoë");
    // Help is left open on purpose: the exit has to close it together with the main window.
    QVERIFY(rig.click("imgHelp"));
    rig.dialogs.clear();
    rig.dialogs.answerNext(BoxAnswer::Yes);
    QVERIFY(rig.click("imgSluiten"));
    const auto& box = rig.dialogs.boxes().first();
    QCOMPARE(box.title, QStringLiteral("EINDE van KWOLTE."));
    QCOMPARE(box.text, QStringLiteral("Wil je de 10 hoogste scores zien ?"));
    QCOMPARE(box.buttons, BoxButtons::YesNo);
    QCOMPARE(box.icon, BoxIcon::Information);
    QVERIFY(!rig.program->main().isOpen());
    QVERIFY(!rig.program->help().isOpen());
    TopTenWindow* topTen = rig.program->topTen().window();
    QVERIFY(topTen && topTen->isVisible());
    // The goodbye waits until the top ten is closed; its timer would otherwise end the program
    // while the child still reads the scores.
    QVERIFY(!rig.program->goodbye().isOpen());
    QVERIFY(clickNamed(topTen, "cmdSluiten"));
    QVERIFY(!rig.program->topTen().isOpen());
    GoodbyeWindow* goodbye = rig.program->goodbye().window();
    QVERIFY(goodbye && goodbye->isVisible());
    QCOMPARE(goodbye->windowTitle(), QStringLiteral("  KWOLTE."));
    QCOMPARE(goodbye->controls().get<QLabel>("lblNaam")->text(), QStringLiteral("Zoë"));
    QCOMPARE(goodbye->timer1().interval(), 3500);
    QVERIFY(goodbye->timer1().isActive());
    QCOMPARE(rig.desktop.ended, 0);
    // Only this tick ends the program: the count was still 0 with the goodbye window already open.
    goodbye->timer1Tick();
    QCOMPARE(rig.desktop.ended, 1);
}

void TestProgram::exitNoLeadsStraightToGoodbye()
{
    Rig rig;
    rig.startUp();
    rig.dialogs.answerNext(BoxAnswer::No);
    QVERIFY(rig.click("imgSluiten"));
    QVERIFY(!rig.program->main().isOpen());
    QVERIFY(!rig.program->topTen().window() || !rig.program->topTen().window()->isVisible());
    QVERIFY(rig.program->goodbye().window()->isVisible());
    QVERIFY(rig.program->music().isOpen());  // the music plays on until the end
    const QString thanks = rig.program->goodbye().window()->controls().get<QLabel>("Label1")->text();
    // The phrases stand one to a line, as the spaces between them meant.
    QCOMPARE(thanks, QStringLiteral("Vond je het de moeite waard ?\nFijn zo !\nBedankt voor je moeite en ...\n"
                                    "tot een volgende keer !"));
}

void TestProgram::desktopCloseRequests()
{
    Rig rig;
    rig.startUp();
    // The agreement window takes the way of "akkoord".
    rig.program->showAgreement();
    closeFromDesktop(rig.program->agreement().window());
    QVERIFY(!rig.program->agreement().isOpen());
    QVERIFY(rig.main()->isVisible());
    // On the main window the desktop's close takes the exit path.
    rig.dialogs.clear();
    rig.dialogs.answerNext(BoxAnswer::No);
    closeFromDesktop(rig.main());
    QCOMPARE(rig.dialogs.titles(), QStringList({"EINDE van KWOLTE."}));
    GoodbyeWindow* goodbye = rig.program->goodbye().window();
    // The goodbye window has no way out but its timer.
    closeFromDesktop(goodbye);
    QVERIFY(rig.program->goodbye().isOpen());
    QVERIFY(goodbye->isVisible());
}

// A close by the desktop has to lead on just as "cmdSluiten" does. If the window merely went away,
// the goodbye and its timer, which ends the program, would not follow.
void TestProgram::desktopCloseOnTopTenLeadsToGoodbye()
{
    Rig rig;
    rig.startUp();
    rig.dialogs.answerNext(BoxAnswer::Yes);
    rig.program->exitSequence();
    closeFromDesktop(rig.program->topTen().window());
    QVERIFY(!rig.program->topTen().isOpen());
    QVERIFY(rig.program->goodbye().window()->isVisible());
}

void TestProgram::goodbyeWithoutPictureIsFatal()
{
    Rig rig;
    rig.startUp();
    QVERIFY(QFile::remove(rig.folder.path("Beeld/winter0.gif")));
    rig.dialogs.answerNext(BoxAnswer::No);
    // Called directly and not by a click, because an exception must not travel through Qt's event
    // handling.
    QVERIFY_THROWS_EXCEPTION(FatalError, rig.program->exitSequence());
}

void TestProgram::scoresAreKeptAfterEveryCheck()
{
    Rig rig;
    rig.startUp("Mila");
    QVERIFY(rig.click("imgInstellen"));
    // With this option one right answer scores 1, where the default settings give 2. That is the
    // first number after the name in the line expected below.
    QVERIFY(rig.click("opt6"));
    QVERIFY(rig.click("cmdInstellen"));
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.answer(rig.rightAnswer()));
    QCOMPARE(rig.sounds.played.size(), 1);
    rig.program->waitForScores();
    QFile file(rig.folder.path("Data/scores1.dat"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.startsWith("\"Mila\",1,1\r\n"), bytes.constData());
    QCOMPARE(bytes.count("\r\n"), 10);
}

// A whole series as a child plays it, from "Starten" to the top ten and the goodbye.
void TestProgram::wholeSeriesToTopTenAndGoodbye()
{
    Rig rig;
    rig.startUp("Noor");
    MainWindow* main = rig.main();
    QCOMPARE(main->focusWidget(), main->control("cmdStarten"));
    // The space bar presses the focused button, so this series is played with the keyboard alone;
    // that works only as long as the game moves the focus to the right control each time.
    QTest::keyClick(main->focusWidget(), Qt::Key_Space);
    for (int k = 0; k < Series::Length; ++k) {
        QTest::keyClicks(main->focusWidget(), rig.rightAnswer());
        QTest::keyClick(main->focusWidget(), Qt::Key_Return);
    }
    // Ten right answers, each with its own box. At 2 points each they make the 20 looked for in
    // the top ten.
    QCOMPARE(rig.dialogs.titles().count("PRIMA !"), 10);
    QCOMPARE(rig.dialogs.titles().last(), QStringLiteral("EINDE VAN DE OEFENING !"));
    QCOMPARE(main->focusWidget(), main->control("cmdOpnieuw"));
    rig.program->waitForScores();
    rig.dialogs.answerNext(BoxAnswer::Yes);
    QVERIFY(rig.click("imgSluiten"));
    TopTenWindow* topTen = rig.program->topTen().window();
    QVERIFY(topTen && topTen->isVisible());
    const auto* list = topTen->findChild<QListWidget*>("lstScores");
    QVERIFY(list);
    QVERIFY2(list->item(0)->text().contains("Noor"), qPrintable(list->item(0)->text()));
    QVERIFY(list->item(0)->text().contains("20"));
    QVERIFY(clickNamed(topTen, "cmdSluiten"));
    QVERIFY(rig.program->goodbye().window()->isVisible());
}

// Keys and clicks that arrive while the name question closes cannot start a
// series before the name is kept.
void TestProgram::nameIsKeptBeforeTheFirstAnswer()
{
    Rig rig;
    rig.dialogs.typeNext("Lot");
    // Plays the impatient child: whenever a box is open and the start button can be seen, it is
    // clicked.
    rig.dialogs.whileOpen([&] {
        if (MainWindow* main = rig.main(); main && main->control("cmdStarten")->isVisible())
            QTest::mouseClick(main->control("cmdStarten"), Qt::LeftButton);
    });
    // No name here, since "Lot" is already queued; a second one would wait for a later question.
    rig.startUp();
    // Takes the hook away, so that it does not click during boxes that open later.
    rig.dialogs.whileOpen({});
    // The start button is still there, so the click during the question did not begin a series.
    QVERIFY(rig.main()->control("cmdStarten")->isVisible());
    QCOMPARE(rig.program->player().name, QStringLiteral("Lot"));
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.main()->control("cmdControleer")->isVisible());
}

void TestProgram::musicControlsReachThePlayer()
{
    Rig rig;
    rig.startUp();
    rig.music.clear();
    QVERIFY(rig.click("imgMuziek"));
    QCOMPARE(rig.music, QStringList({"stop"}));
    QVERIFY(rig.click("imgMuziek2"));
    QVERIFY(rig.click("cmdMuziekKeuze"));  // nothing chosen: tune 7
    // mid(1) skips the "stop" from the first click, checked above. The order counts: the old tune
    // stops, then file and play count are set, and only then does the new one play.
    QCOMPARE(rig.music.mid(1), QStringList({"stop", "file pipeswed.mid", "count 20", "play"}));
    rig.music.clear();
    QVERIFY(rig.click("imgMuziek2"));
    QVERIFY(rig.click("optMuziek4"));
    // Choosing a tune does not touch the player yet; only the confirming button does.
    QVERIFY(rig.music.isEmpty());
    QVERIFY(rig.click("cmdMuziekKeuze"));
    QCOMPARE(rig.music, QStringList({"stop", "file furelise2.mid", "count 20", "play"}));
}

void TestProgram::theEndStopsTheMusic()
{
    Rig rig;
    rig.startUp();
    rig.music.clear();
    rig.program->shutdown();
    // Exactly one call: the end stops the tune and does not start or load anything.
    QCOMPARE(rig.music, QStringList({"stop"}));
    QVERIFY(!rig.program->music().isOpen());
}

// Each window is a window to a screen reader, named by its title.
void TestProgram::screenReaderNamesEveryWindow()
{
    // Comes before the rig, because Qt keeps the accessible interface it first makes for a widget;
    // one made without these would stay.
    installAccessibleControls();
    Rig rig;
    // A failed check returns from the lambda only. The test is then marked as failed but still
    // goes on to the next window.
    auto expect = [](QWidget* w, const QString& name) {
        QVERIFY(w);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(w);
        QCOMPARE(reader->role(), QAccessible::Window);
        QCOMPARE(reader->text(QAccessible::Name), name);
    };
    expect(rig.program->intro().window(), "Kwolte");
    rig.startUp("Noor");
    expect(rig.main(), "KWOLTE");
    rig.program->showHelp();
    expect(rig.program->help().window(), "UITLEG bij KWOLTE.");
    rig.program->showAgreement();
    // The title on the screen starts with three spaces; a screen reader gets the name without
    // them. The same holds for the goodbye window at the end.
    expect(rig.program->agreement().window(), "ZELMOT - Uw partner in educatieve software");
    rig.program->akkoord();
    rig.dialogs.answerNext(BoxAnswer::Yes);
    QVERIFY(rig.click("imgSluiten"));
    expect(rig.program->topTen().window(), "KWOLTE - DE TOP 10.");
    rig.program->topTenClosed();
    expect(rig.program->goodbye().window(), "KWOLTE.");
}

void TestProgram::minimisedWindowsComeBackMaximised_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("main window") << "main";
    QTest::newRow("agreement window") << "agreement";
    QTest::newRow("goodbye window") << "goodbye";
}

// openbox offers a minimise button whatever the window asks; with no task bar
// a minimised window would be lost to the child.
void TestProgram::minimisedWindowsComeBackMaximised()
{
    QFETCH(QString, which);
    Rig rig;
    rig.startUp();
    QWidget* w = rig.main();
    if (which == "agreement") {
        QVERIFY(rig.click("imgInfo"));
        w = rig.program->agreement().window();
    } else if (which == "goodbye") {
        rig.dialogs.answerNext(BoxAnswer::No);
        QVERIFY(rig.click("imgSluiten"));
        w = rig.program->goodbye().window();
    }
    QVERIFY(w->isVisible());
    QVERIFY(w->windowState() & Qt::WindowMaximized);
    // This replaces the whole state, so the maximised flag is gone too and the program has to set
    // it again, not just clear the minimised one.
    w->setWindowState(Qt::WindowMinimized);  // as the window manager reports it
    QVERIFY(w->windowState() & Qt::WindowMinimized);
    // The way back happens later, from the event loop, which is why the line above still sees the
    // window minimised and this one has to wait.
    QTRY_VERIFY(!(w->windowState() & Qt::WindowMinimized));
    QVERIFY(w->windowState() & Qt::WindowMaximized);
    QVERIFY(w->isVisible());
    // Being visible is not enough: the window must be active again, or the child's keys would go
    // nowhere.
    QTRY_COMPARE(QApplication::activeWindow(), w);
}

void TestProgram::helpClosesAndGivesTheKeyboardBack_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("the desktop's close (Alt+F4, the title bar)") << "desktop";
    QTest::newRow("a click on the main window's surface") << "surface";
}

// Closed while its text still scrolls for the first time, "Sluiten" not yet
// shown: the keys go back to the answer box the child was typing in.
void TestProgram::helpClosesAndGivesTheKeyboardBack()
{
    QFETCH(QString, how);
    Rig rig;
    rig.startUp();
    MainWindow* main = rig.main();
    QVERIFY(rig.click("cmdStarten"));
    // The focus follows the activation of the window, which the window system may report later, so
    // the test waits for it.
    QTRY_COMPARE(QApplication::focusWidget(), main->control("txtAntwoord"));
    QVERIFY(rig.click("imgHelp"));
    HelpWindow* help = rig.program->help().window();
    QVERIFY(help && help->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), help);
    // Makes sure of the case meant here: the text is still scrolling and its button cannot be used
    // yet.
    QVERIFY(help->findChild<QPushButton*>("cmdEinde")->isHidden());
    if (how == "Escape") {
        QWidget* focus = QApplication::focusWidget();
        // Nothing in the help window may have the focus while its button is hidden; then the key
        // goes to the window itself.
        QTest::keyClick(focus ? focus : help, Qt::Key_Escape);
    } else if (how == "desktop") {
        closeFromDesktop(help);
    } else {
        main->resize(1400, 900);
        QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(1300, 850));
    }
    QVERIFY(!rig.program->help().isOpen());
    // The closed window is deleted now, so the focus checked below is what remains once it is
    // really gone.
    rig.settleDeletes();
    QTRY_COMPARE(QApplication::activeWindow(), main);
    QCOMPARE(QApplication::focusWidget(), main->control("txtAntwoord"));
    // A real key press, since a focus pointer alone would not prove that typing reaches the answer
    // box.
    QTest::keyClicks(QApplication::focusWidget(), "4");
    QCOMPARE(main->control<QLineEdit>("txtAntwoord")->text(), QStringLiteral("4"));
}

// The exit icon pressed by mistake: closing its question without an answer
// goes back to the game as it was, and its clock waited meanwhile.
void TestProgram::exitQuestionClosedReturnsToTheGame()
{
    Rig rig;
    rig.startUp();
    MainWindow* main = rig.main();
    QVERIFY(rig.click("cmdStarten"));
    main->series().countdownTick();
    main->series().countdownTick();
    const QString target = main->control<QLabel>("lblKwolte")->text();
    // Noted in the hook and checked outside it: a failed check inside the lambda would leave only
    // the lambda.
    bool heldWhileOpen = false;
    rig.dialogs.whileOpen([&] {
        heldWhileOpen = !main->series().countdownRunning();
        for (int k = 0; k < 20; ++k)
            main->series().countdownTick();
    });
    rig.dialogs.clear();
    rig.dialogs.answerNext(BoxAnswer::Cancelled);
    QVERIFY(rig.click("imgSluiten"));
    // Removed before the exit question is asked again below, where the game should not be ticked
    // any more.
    rig.dialogs.whileOpen({});
    QCOMPARE(rig.dialogs.titles(), QStringList({"EINDE van KWOLTE."}));
    QVERIFY(heldWhileOpen);
    rig.settleDeletes();
    QVERIFY(rig.program->main().isOpen());
    QVERIFY(main->isVisible());
    QVERIFY(!rig.program->goodbye().isOpen());
    QVERIFY(!rig.program->topTen().isOpen());
    QCOMPARE(main->series().judged(), 0);
    QCOMPARE(main->control<QLabel>("lblKwolte")->text(), target);
    QVERIFY(main->series().countdownRunning());
    main->series().countdownTick();
    // Two ticks before the question, none of the 20 while it was open, and one after it: 2 + 0 + 1
    // = 3.
    QCOMPARE(main->control<QProgressBar>("prgBar1")->value(), 3);
    // Asked again, "Nee" still leads straight to the goodbye.
    rig.dialogs.answerNext(BoxAnswer::No);
    QVERIFY(rig.click("imgSluiten"));
    QVERIFY(!rig.program->main().isOpen());
    QVERIFY(rig.program->goodbye().window()->isVisible());
}

// Another copy held the top ten's lock through the whole wait of a check:
// the check goes in at the end.
void TestProgram::theEndSavesACheckThatWaited()
{
    Rig rig;
    rig.startUp("Mila");
    const QString file = rig.folder.path("Data/scores1.dat");
    {
        // The same lock file the game uses. The inner block sets how long it is held: it is
        // released at the closing brace, before shutdown() makes its last try.
        const FileLock other(file + ".lock", 0);
        QCOMPARE(other.state(), FileLock::State::Held);
        QVERIFY(rig.click("cmdStarten"));
        QVERIFY(rig.answer(rig.rightAnswer()));
        // The answer was accepted, yet nothing may be written as long as another holds the lock.
        QVERIFY(!QFileInfo::exists(file));
    }
    rig.program->shutdown();
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY2(bytes.startsWith("\"Mila\","), bytes.constData());
}

// Another program holds the top ten's lock all through the game: no answer
// waits for it, the end keeps the checks within its bound, and the next start
// puts them in the top ten.
void TestProgram::aHeldLockNeitherFreezesNorLoses()
{
    Rig rig;
    rig.startUp("Mila");
    const QString file = rig.folder.path("Data/scores1.dat");
    int score = 0;
    {
        const FileLock other(file + ".lock", 0);
        QCOMPARE(other.state(), FileLock::State::Held);
        QVERIFY(rig.click("cmdStarten"));
        for (int k = 0; k < 3; ++k) {
            QElapsedTimer answer;
            answer.start();
            QVERIFY(rig.answer(rig.rightAnswer()));
            // The lock alone took 250 ms of every answer.
            QVERIFY2(answer.elapsed() < 200, qPrintable(QString::number(answer.elapsed())));
        }
        // Read before shutdown(), which ends the game this number comes from.
        score = rig.main()->series().score();
        QVERIFY(score > 0);
        QElapsedTimer end;
        end.start();
        // Inside the block, so the lock is still held: the end cannot write the score file and has
        // to leave the checks somewhere the next start finds them.
        rig.program->shutdown();
        // The top ten's end keeps its 1.5 s bound, whatever the constant says.
        QVERIFY2(end.elapsed() < 2000, qPrintable(QString::number(end.elapsed())));
        QVERIFY(!QFileInfo::exists(file));
    }
    // After the block, with the lock free again, so the new program can take in the checks that
    // were kept.
    rig.restart();
    rig.program->waitForScores();
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The total of all three answers, not that of the last one alone; and the name stands there
    // once, so the checks of one series share a line.
    QVERIFY2(bytes.startsWith("\"Mila\"," + QByteArray::number(score) + ','), bytes.constData());
    QCOMPARE(bytes.count("Mila"), 1);
    // Once taken in, the kept checks are removed, or a later start would find them again.
    QCOMPARE(QDir(rig.folder.path("Data")).entryList({"scores1.dat.pending-*"}, QDir::Files), QStringList());
}

// "Mila " and "Mila" are one child in the parents' window: the history gets
// the name without the spaces around it.
void TestProgram::historyTakesTheNameWithoutSpaces()
{
    Rig rig;
    // A space on both sides, so trimming only one end would not pass.
    rig.startUp(" Mila ");
    QVERIFY(rig.click("cmdStarten"));
    QVERIFY(rig.answer(rig.rightAnswer()));
    QCOMPARE(rig.history.exercises.size(), 1);
    QCOMPARE(rig.history.exercises.first().child, QStringLiteral("Mila"));
}

// Stored as soon as it is judged, before its box is answered; a new series
// gets a name of its own.
void TestProgram::everyJudgedExerciseGoesToTheHistory()
{
    Rig rig;
    rig.startUp("Mila");
    rig.dialogs.whileOpen([&] {
        if (rig.dialogs.boxes().last().title == QStringLiteral("PRIMA !"))
            QCOMPARE(rig.history.exercises.size(), 1);
    });
    QVERIFY(rig.click("cmdStarten"));
    // Symbol and count are noted before the answer, because afterwards the grid may already belong
    // to the next exercise.
    const QString symbol = rig.main()->series().grid().symbol;
    const QString right = rig.rightAnswer();
    QVERIFY(rig.answer(right));
    rig.dialogs.whileOpen({});
    // Checked with nothing typed: the exercise is still judged and stored, as an answer without a
    // value and with 0 points.
    QVERIFY(rig.answer(""));
    QCOMPARE(rig.history.exercises.size(), 2);

    // Copies: the list grows as the game records, and may move its items.
    const ExerciseRecord first = rig.history.exercises.at(0);
    QCOMPARE(first.child, QStringLiteral("Mila"));
    QCOMPARE(first.number, 1);
    QCOMPARE(first.symbols, Symbols::Digits);
    QCOMPARE(first.cells, 25);
    QCOMPARE(first.timeLimit, 7);
    QCOMPARE(first.symbol, symbol);
    QCOMPARE(first.trueCount, right.toInt());
    QCOMPARE(first.answer, std::optional<QString>(right));
    QVERIFY(first.right);
    QCOMPARE(first.points, 2);
    QVERIFY(first.tookMs >= 0 && first.tookMs < 60000);
    // Stored in UTC, so a change of time zone or summer time does not shift the record.
    QCOMPARE(first.playedAt.timeSpec(), Qt::UTC);
    QVERIFY(qAbs(first.playedAt.secsTo(QDateTime::currentDateTimeUtc())) < 60);

    const ExerciseRecord second = rig.history.exercises.at(1);
    // The number counts on within the series, while the series name stays the same.
    QCOMPARE(second.number, 2);
    QCOMPARE(second.series, first.series);
    QVERIFY(!second.answer.has_value());
    QVERIFY(!second.right);
    QCOMPARE(second.points, 0);

    QVERIFY(rig.click("imgInstellen"));
    QVERIFY(rig.click("cmdInstellen"));  // a new series
    QVERIFY(rig.click("cmdStarten"));
    // An answer that is no number is stored as the text typed, which sets it apart from the empty
    // answer above.
    QVERIFY(rig.answer("x"));
    const ExerciseRecord third = rig.history.exercises.at(2);
    // Numbering starts at 1 again, so only the series name, which must differ, tells this record
    // from the very first one.
    QCOMPARE(third.number, 1);
    QVERIFY(!third.series.isEmpty() && third.series != first.series);
    QCOMPARE(third.answer, std::optional<QString>("x"));
}

// What a parent chose for the start: the option buttons, the level of the
// first series and no start tune until the music icon asks for it.
void TestProgram::startSettingsShapeTheGame()
{
    StartSettings start;
    // Letters, the larger grid of 50 cells, no time limit and no sound: checked below as opt2,
    // opt4, opt6 and an unticked "chkGeluid", and then in the series itself.
    start.game = {Symbols::Letters, true, false, false};
    start.music = false;
    Rig rig(start);
    rig.startUp("Lot");
    MainWindow* main = rig.main();
    for (const char* option : {"opt2", "opt4", "opt6"})
        QVERIFY2(main->control<QRadioButton>(option)->isChecked(), option);
    QVERIFY(!main->control<QCheckBox>("chkGeluid")->isChecked());
    // The tune is loaded but not played, so the first click on the music icon can start it without
    // a choice being made.
    QCOMPARE(rig.music, QStringList({"file cooleys.mid"}));
    QVERIFY(rig.click("imgMuziek"));
    QCOMPARE(rig.music.last(), QStringLiteral("play"));

    QVERIFY(rig.click("cmdStarten"));
    // The default is 25 cells; 50 shows that the setting reached the series and not only the
    // option button.
    QCOMPARE(main->series().cellCount(), 50);
    QVERIFY(main->series().grid().symbol.at(0).isLetter());
    QVERIFY(!main->series().countdownRunning());
    QVERIFY(rig.answer(rig.rightAnswer()));
    QVERIFY(rig.sounds.played.isEmpty());
    QCOMPARE(rig.history.exercises.last().points, 2);
    // An exercise without a countdown is stored with a time limit of 0, where the default settings
    // store 7.
    QCOMPARE(rig.history.exercises.last().timeLimit, 0);
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"

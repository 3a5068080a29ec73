#include "AnimGif.h"
#include "AppFolder.h"
#include "FatalError.h"
#include "FixedRandom.h"
#include "ImageBox.h"
#include "MainWindow.h"
#include "RandomSource.h"
#include "RecordingDialogs.h"
#include "Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace kwolte;

namespace {

// The main window with recording hooks.
struct Rig {
    AppFolder folder;
    RecordingDialogs dialogs;
    ClockRandom random;
    QStringList calls;
    std::unique_ptr<MainWindow> window;

    Rig()
    {
        MainWindowHooks hooks;
        hooks.laadGeluid = [this](const QString& name) {
            calls << "laadGeluid " + name;
            return name.toLatin1();
        };
        hooks.speelGeluid = [this](const QByteArray& wav) { calls << "speel " + QString::fromLatin1(wav); };
        hooks.toonScores = [this] { calls << "ToonScores"; };
        hooks.voegScoreToe = [this](double score, int niveau) {
            calls << QStringLiteral("VoegScoreToe %1 %2").arg(score).arg(niveau);
        };
        hooks.bewaarScores = [this] { calls << "BewaarScores"; };
        hooks.kiesMuziekOptie = [this](const QString& tag) { calls << "optie " + tag; };
        hooks.kiesMuziek = [this] { calls << "KiesMuziek"; };
        // The animated picture is found under the working folder.
        QDir::setCurrent(folder.path());
        window = std::make_unique<MainWindow>(folder.paths(), dialogs, random, hooks);
        window->show();
    }

    template <class T = QWidget>
    T* c(const char* name) const { return window->control<T>(name); }
    QLineEdit* cell(int i) const { return window->controls().get<QLineEdit>(QStringLiteral("txtTeken%1").arg(i)); }
    void choose(const char* option) { c<QRadioButton>(option)->setChecked(true); }
    // Settings are copied at Load, as closing the panel does.
    void settle(std::initializer_list<const char*> options)
    {
        window->imgInstellenClick();
        for (const char* o : options)
            choose(o);
        window->cmdInstellenClick();
    }
    QString rightAnswer() const { return c<QLineEdit>("txtKwolte")->text(); }
    QString wrongAnswer() const { return rightAnswer() == "1" ? "2" : "1"; }
    void answer(const QString& text)
    {
        c<QLineEdit>("txtAntwoord")->setText(text);
        window->cmdControleerClick();
    }
};

} // namespace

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
    void scoreRoutinesRunAfterEveryCheck();
    void soundsFollowTheCheckBox();
    void enterPressesJuist();
    void settingsStopTheCountdown();
    void untimedKeepsBarHidden();
    void smallGridAfterLargeKeepsUpperCellsHidden();
    void pictureSequence();
    void marqueeCaption();
    void missingPictureIsFatal();
    void musicPanel();
};

void TestMainWindow::designPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    auto row = [](const char* n, int l, int t, int w, int h) { QTest::newRow(n) << QString(n) << QRect(l, t, w, h); };
    row("img01", 0, 0, 12015, 8415);
    row("img02", 3960, 120, 7815, 5175);
    row("img03", 240, 120, 3495, 3615);
    row("cmdStarten", 4920, 120, 1575, 735);
    row("txtAntwoord", 7560, 6000, 495, 495);
    row("prgBar1", 8280, 6000, 3495, 495);
    row("cmdControleer", 6960, 6600, 1695, 735);
    row("cmdOpnieuw", 6840, 6600, 1935, 735);
    row("imgAnimGif0", 10080, 6600, 1305, 1680);
    row("shp1", 240, 7440, 4455, 855);
    row("imgSluiten", 3960, 7560, 630, 630);
    row("fraInstellen", 1800, 5880, 2895, 1455);
    row("cmdInstellen", 960, 840, 1095, 495);
    row("fraMuziek", 240, 3840, 2295, 3495);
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
    QCOMPARE(w->geometry(), pxRect(twips.x(), twips.y(), twips.width(), twips.height()));
}

void TestMainWindow::cellMap()
{
    Rig rig;
    // Cell 0 stands third in the ninth row, cell 17 first in the sixth.
    QCOMPARE(rig.cell(0)->pos(), pxPoint(1680, 6000));
    QCOMPARE(rig.cell(17)->pos(), pxPoint(240, 3840));
    QCOMPARE(rig.cell(1)->pos(), pxPoint(960, 3840));
    QCOMPARE(rig.cell(25)->pos(), pxPoint(3120, 240));
    QCOMPARE(rig.cell(49)->pos(), pxPoint(240, 3120));
    QCOMPARE(rig.cell(24)->pos(), pxPoint(240, 6720));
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
    QCOMPARE(rig.c<QLineEdit>("txtAntwoord")->maxLength(), 1);
    QCOMPARE(rig.c<QLineEdit>("txtKwolteOef")->text(), QStringLiteral("10"));
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("- "));
    const QFont f = rig.cell(3)->font();
    QVERIFY(f.bold());
    QCOMPARE(f.pointSizeF(), 18.0);
    // Defaults: digits, 25 cells, timed, sounds on.
    for (const char* on : {"opt1", "opt3", "opt5"})
        QVERIFY(rig.c<QRadioButton>(on)->isChecked());
    QVERIFY(rig.c<QCheckBox>("chkGeluid")->isChecked());
    QVERIFY(!(rig.window->windowFlags() & Qt::WindowCloseButtonHint));
    for (const char* icon : {"imgInfo", "imgMuziek", "imgMuziek2", "imgHelp", "imgInstellen", "imgSluiten"})
        QCOMPARE(rig.c<ImageBox>(icon)->picture().size(), QSize(42, 42));
    QCOMPARE(rig.c<ImageBox>("imgGoed")->picture().size(), QSize(32, 32));
}

void TestMainWindow::stacking()
{
    Rig rig;
    auto index = [&](const char* n) { return rig.window->children().indexOf(rig.c(n)); };
    // Later children paint on top.
    QVERIFY(index("fraMuziek") > index("fraInstellen2"));
    QVERIFY(index("fraInstellen4") > index("txtTeken0"));
    QVERIFY(index("cmdStarten") > index("img01"));
    QVERIFY(index("img01") > index("lblScore"));
    QVERIFY(index("shp1") > index("img01"));
    QVERIFY(index("imgSluiten") > index("shp1"));
    QVERIFY(index("prgBar1") > index("imgAnimGif0"));
}

void TestMainWindow::loadShowsStartScreen()
{
    Rig rig;
    QVERIFY(rig.c("cmdStarten")->isVisible());
    QVERIFY(rig.c("img01")->isVisible());
    QVERIFY(!rig.c("img02")->isVisible());
    QVERIFY(!rig.c("img03")->isVisible());
    QVERIFY(rig.window->tmrTitel().isActive());
    QCOMPARE(rig.calls.mid(0, 2), QStringList({"laadGeluid goed.wav", "laadGeluid fout.wav"}));
    QCOMPARE(rig.c<QLineEdit>("txtAnimGif")->text(), "Beeld" + QString(QDir::separator()) + "sneeuwman.gif");
    QCOMPARE(rig.window->animGif().memberCount(), 2);
    QVERIFY(rig.window->animGif().timer().isActive());
    QVERIFY(rig.dialogs.boxes().isEmpty());
    QVERIFY(rig.window->intWinter() >= 1 && rig.window->intWinter() <= 8);
}

void TestMainWindow::loadAfterAnyStateHidesTheExercise()
{
    Rig rig;
    rig.settle({"opt4"});
    rig.window->cmdStartenClick();
    rig.answer(rig.rightAnswer());
    rig.window->imgInstellenClick();
    rig.window->load();
    for (int i = 0; i < 50; ++i)
        QVERIFY(!rig.cell(i)->isVisible());
    for (const char* n : {"txtAntwoord", "cmdControleer", "cmdOpnieuw", "prgBar1", "imgControle", "lblKwolte",
                          "lbl1", "lbl2", "lblScore", "lblMaxScore", "lblOpdracht", "lblOpdracht3"})
        QVERIFY2(!rig.c(n)->isVisible(), n);
    for (const char* n : {"txtAntwoord", "cmdControleer", "cmdOpnieuw"})
        QVERIFY2(!rig.c(n)->isEnabled(), n);
    QVERIFY(!rig.window->tmrTijd2().isActive());
    QCOMPARE(rig.window->intScore(), 0);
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
    for (const QString& o : options)
        rig.choose(o.toLatin1());
    rig.window->cmdStartenClick();
    QVERIFY(!rig.c("cmdStarten")->isVisible());
    QVERIFY(!rig.c("img01")->isVisible());
    QCOMPARE(rig.c("img03")->isVisible(), cells == 25);
    QVERIFY(rig.c("img02")->isVisible());
    const QString target = rig.c<QLabel>("lblKwolte")->text();
    QCOMPARE(rig.cell(0)->text(), target);
    int count = 0;
    for (int i = 0; i < 50; ++i) {
        QCOMPARE(rig.cell(i)->isVisible(), i < cells);
        count += i < cells && rig.cell(i)->text() == target;
    }
    QCOMPARE(rig.rightAnswer(), QString::number(count));
    auto* answer = rig.c<QLineEdit>("txtAntwoord");
    QVERIFY(answer->isEnabled() && answer->text().isEmpty());
    QCOMPARE(rig.window->focusWidget(), answer);
    QVERIFY(rig.c("cmdControleer")->isVisible() && rig.c("cmdControleer")->isEnabled());
    QVERIFY(rig.window->tmrTijd2().isActive());
    QVERIFY(rig.c("prgBar1")->isVisible());
}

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
    Rig rig;
    rig.window->imgInstellenClick();
    for (const QString& o : options)
        rig.choose(o.toLatin1());
    rig.window->cmdInstellenClick();
    rig.window->cmdStartenClick();
    // A count of 10 or more cannot be typed in one character.
    while (rig.rightAnswer().size() > 1)
        rig.window->volgendeOefening();
    rig.dialogs.clear();
    rig.answer(rig.rightAnswer());
    QCOMPARE(rig.window->intScore(), points);
    QCOMPARE(rig.c<QLabel>("lblScore")->text(), QString::number(points));
    QCOMPARE(rig.c<QLabel>("lblMaxScore")->text(), QStringLiteral("1"));
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    const auto& box = rig.dialogs.boxes().first();
    QCOMPARE(box.title, QStringLiteral("PRIMA !"));
    QCOMPARE(box.icon, BoxIcon::Information);
    QCOMPARE(box.text, QStringLiteral("Je hebt het KWOLTE JUIST ingetikt.\n\nProbeer het volgende KWOLTE eens te vinden."));
}

void TestMainWindow::wrongAnswerMessage_data()
{
    QTest::addColumn<bool>("timed");
    QTest::addColumn<QString>("answer");
    QTest::newRow("timed, wrong digit") << true << "w";
    QTest::newRow("untimed, wrong digit") << false << "w";
    QTest::newRow("untimed, a space") << false << " ";
    QTest::newRow("untimed, empty") << false << "";
}

void TestMainWindow::wrongAnswerMessage()
{
    QFETCH(bool, timed);
    QFETCH(QString, answer);
    Rig rig;
    rig.settle({timed ? "opt5" : "opt6", "opt2"});
    rig.window->cmdStartenClick();
    const QString symbol = rig.c<QLabel>("lblKwolte")->text();
    const QString count = rig.rightAnswer();
    rig.dialogs.clear();
    rig.answer(answer == "w" ? rig.wrongAnswer() : answer);
    QCOMPARE(rig.window->intScore(), 0);
    const auto& box = rig.dialogs.boxes().first();
    QCOMPARE(box.title, QStringLiteral("OEPS ! FOUT !"));
    QCOMPARE(box.icon, BoxIcon::Exclamation);
    const QString expected = QString(timed ? "Je tijd is om !\n\n" : "") +
                             "Je hebt het KWOLTE NIET JUIST ingetikt.\n\nHet juiste KWOLTE van  " + symbol +
                             "  was " + count + ".\n\nProbeer het volgende KWOLTE eens te vinden.";
    QCOMPARE(box.text, expected);
    const QPixmap shown = rig.c<ImageBox>("imgControle")->picture();
    QCOMPARE(shown.size(), QSize(32, 32));
    QCOMPARE(shown.cacheKey(), rig.c<ImageBox>("imgFout")->picture().cacheKey());
    QVERIFY(shown.cacheKey() != rig.c<ImageBox>("imgGoed")->picture().cacheKey());
}

void TestMainWindow::timeUpWithEmptyBoxIsWrong()
{
    Rig rig;
    rig.window->cmdStartenClick();
    int barWhileOpen = -1;
    rig.dialogs.whileOpen([&] {
        if (barWhileOpen < 0)
            barWhileOpen = rig.c<QProgressBar>("prgBar1")->value();
    });
    for (int k = 1; k < 7; ++k) {
        rig.window->tmrTijd2Tick();
        QCOMPARE(rig.c<QProgressBar>("prgBar1")->value(), k);
    }
    QVERIFY(rig.dialogs.boxes().isEmpty());
    rig.window->tmrTijd2Tick();
    QCOMPARE(barWhileOpen, 0);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QVERIFY(rig.dialogs.boxes().first().text.startsWith("Je tijd is om !\n\n"));
    QCOMPARE(rig.window->intOefeningen(), 1);
}

void TestMainWindow::timeUpWithRightAnswerEarnsBonus()
{
    Rig rig;
    rig.settle({"opt4"});
    rig.window->cmdStartenClick();
    while (rig.rightAnswer().size() > 1)
        rig.window->volgendeOefening();
    QCOMPARE(rig.c<QProgressBar>("prgBar1")->maximum(), 15);
    QCOMPARE(rig.c("prgBar1")->width(), px(3495));
    rig.c<QLineEdit>("txtAntwoord")->setText(rig.rightAnswer());
    for (int k = 0; k < 15; ++k)
        rig.window->tmrTijd2Tick();
    QCOMPARE(rig.dialogs.boxes().first().title, QStringLiteral("PRIMA !"));
    QCOMPARE(rig.window->intScore(), 3);
}

void TestMainWindow::checkCannotRunTwice()
{
    Rig rig;
    rig.window->cmdStartenClick();
    bool once = false;
    rig.dialogs.whileOpen([&] {
        if (once)
            return;
        once = true;
        // While the box is open the countdown is off and "Juist ?" is gone.
        QVERIFY(!rig.window->tmrTijd2().isActive());
        QVERIFY(!rig.c("cmdControleer")->isEnabled());
        for (int i = 0; i < 20; ++i)
            rig.window->tmrTijd2Tick();
        QTest::keyClick(rig.c("txtAntwoord"), Qt::Key_Return);
    });
    rig.answer(rig.wrongAnswer());
    QCOMPARE(rig.window->intOefeningen(), 1);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
}

void TestMainWindow::seriesEndsAfterTenChecks()
{
    Rig rig;
    rig.settle({"opt6"});
    rig.window->cmdStartenClick();
    for (int i = 1; i <= 9; ++i) {
        rig.answer(rig.wrongAnswer());
        QVERIFY(rig.c("cmdControleer")->isVisible());
    }
    rig.dialogs.clear();
    rig.answer(rig.wrongAnswer());
    QCOMPARE(rig.dialogs.titles(), QStringList({"OEPS ! FOUT !", "EINDE VAN DE OEFENING !"}));
    const auto& end = rig.dialogs.boxes().last();
    QCOMPARE(end.text, QStringLiteral("Je hebt 10 oefeningen gemaakt.\n\nKlik op 'Nog eens' of sluit af."));
    QCOMPARE(end.icon, BoxIcon::Information);
    QVERIFY(rig.c("cmdOpnieuw")->isVisible() && rig.c("cmdOpnieuw")->isEnabled());
    QVERIFY(!rig.c("cmdControleer")->isVisible());
    QVERIFY(!rig.c("txtAntwoord")->isEnabled());
    QVERIFY(rig.cell(0)->isVisible());
    QCOMPARE(rig.c<QLabel>("lblMaxScore")->text(), QStringLiteral("10"));
    rig.window->cmdOpnieuwClick();
    QVERIFY(rig.c("cmdStarten")->isVisible());
    QCOMPARE(rig.window->intOefeningen(), 0);
}

void TestMainWindow::scoreRoutinesRunAfterEveryCheck()
{
    Rig rig;
    rig.settle({"opt4", "opt6"});
    rig.window->cmdStartenClick();
    while (rig.rightAnswer().size() > 1)
        rig.window->volgendeOefening();
    rig.calls.clear();
    rig.answer(rig.rightAnswer());
    QCOMPARE(rig.calls.mid(rig.calls.size() - 4),
             QStringList({"ToonScores", "VoegScoreToe 2 2", "BewaarScores", "ToonScores"}));
    rig.calls.clear();
    rig.answer(rig.wrongAnswer());
    QCOMPARE(rig.calls.mid(rig.calls.size() - 4),
             QStringList({"ToonScores", "VoegScoreToe 2 2", "BewaarScores", "ToonScores"}));
}

void TestMainWindow::soundsFollowTheCheckBox()
{
    Rig rig;
    rig.settle({"opt6"});
    rig.window->cmdStartenClick();
    rig.calls.clear();
    rig.answer(rig.wrongAnswer());
    QVERIFY(rig.calls.contains("speel fout.wav"));
    rig.c<QCheckBox>("chkGeluid")->setChecked(false);
    rig.calls.clear();
    rig.answer(rig.wrongAnswer());
    QVERIFY(!rig.calls.join(' ').contains("speel"));
}

void TestMainWindow::enterPressesJuist()
{
    Rig rig;
    rig.window->cmdStartenClick();
    auto* answer = rig.c<QLineEdit>("txtAntwoord");
    QTest::keyClicks(answer, "7");
    QTest::keyClick(answer, Qt::Key_Enter);  // the keypad's Enter
    QCOMPARE(rig.window->intOefeningen(), 1);
    QTest::keyClick(answer, Qt::Key_Return);
    QCOMPARE(rig.window->intOefeningen(), 2);
}

void TestMainWindow::settingsStopTheCountdown()
{
    Rig rig;
    rig.window->cmdStartenClick();
    QVERIFY(rig.window->tmrTijd2().isActive());
    rig.window->imgInstellenClick();
    QVERIFY(!rig.window->tmrTijd2().isActive());
    for (const char* f : {"fraInstellen", "fraInstellen2", "fraInstellen3", "fraInstellen4"})
        QVERIFY(rig.c(f)->isVisible());
    QVERIFY(rig.c("cmdControleer")->isEnabled());  // the exercise stays
    rig.window->cmdInstellenClick();
    QVERIFY(!rig.c("fraInstellen")->isVisible());
    QVERIFY(rig.c("cmdStarten")->isVisible());
    QVERIFY(!rig.window->tmrTijd2().isActive());
}

void TestMainWindow::untimedKeepsBarHidden()
{
    Rig rig;
    rig.settle({"opt6", "opt4"});
    rig.window->cmdStartenClick();
    QVERIFY(!rig.c("prgBar1")->isVisible());
    QVERIFY(!rig.window->tmrTijd2().isActive());
    QCOMPARE(rig.c<QProgressBar>("prgBar1")->maximum(), 15);
    rig.settle({"opt3"});
    rig.window->cmdStartenClick();
    QCOMPARE(rig.c<QProgressBar>("prgBar1")->maximum(), 7);
    QCOMPARE(rig.c("prgBar1")->width(), px(2055));
}

void TestMainWindow::smallGridAfterLargeKeepsUpperCellsHidden()
{
    Rig rig;
    rig.settle({"opt4"});
    rig.window->cmdStartenClick();
    QVERIFY(rig.cell(49)->isVisible());
    const QString old49 = rig.cell(49)->text();
    rig.settle({"opt3"});
    rig.window->cmdStartenClick();
    QVERIFY(!rig.cell(49)->isVisible());
    QCOMPARE(rig.cell(49)->text(), old49);
    QVERIFY(rig.c("img03")->isVisible());
    QCOMPARE(rig.window->intNiveau(), 1);
}

void TestMainWindow::pictureSequence()
{
    Rig rig;
    rig.settle({"opt6"});
    const int drawn = rig.window->intSneeuw();
    rig.window->cmdStartenClick();
    int expected = drawn % 9 + 1;
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(rig.window->intSneeuw(), expected);
        expected = expected % 9 + 1;
        if (i < 9)
            rig.answer(rig.wrongAnswer());
    }
}

void TestMainWindow::marqueeCaption()
{
    Rig rig;
    rig.window->tmrTitelTick();
    QCOMPARE(rig.window->windowTitle(), QString(29, ' ') + "KWOLTE ");
    rig.window->load();
    QCOMPARE(rig.window->strTitel(), QString(30, ' ') + "KWOLTE");
}

void TestMainWindow::missingPictureIsFatal()
{
    Rig rig;
    QVERIFY(QFile::remove(rig.folder.path("Beeld/sneeuw1.jpg")));
    QVERIFY(QFile::remove(rig.folder.path("Beeld/sneeuw2.jpg")));
    QVERIFY(QFile::remove(rig.folder.path("Beeld/sneeuw3.jpg")));
    QFile(rig.folder.path("Beeld/sneeuw4.jpg")).resize(3);  // damaged
    QVERIFY_THROWS_EXCEPTION(FatalError, {
        for (int i = 0; i < 9; ++i)
            rig.window->volgendeOefening();
    });
}

void TestMainWindow::musicPanel()
{
    Rig rig;
    rig.window->imgMuziek2Click();
    QVERIFY(!rig.c("imgMuziek2")->isEnabled());
    QVERIFY(rig.c("fraMuziek")->isVisible());
    rig.window->optMuziekClick(0);
    rig.window->optMuziekClick(5);
    QVERIFY(rig.c<QRadioButton>("optMuziek5")->isChecked());
    QCOMPARE(rig.calls.filter("optie"), QStringList({"optie 5", "optie 3"}));
    QVERIFY(!rig.calls.contains("KiesMuziek"));
    rig.window->cmdMuziekKeuzeClick();
    QVERIFY(!rig.c("fraMuziek")->isVisible());
    QVERIFY(rig.c("imgMuziek2")->isEnabled());
    QVERIFY(rig.calls.contains("KiesMuziek"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

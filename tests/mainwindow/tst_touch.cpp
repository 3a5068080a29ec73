// The exercise screen played with a finger on a touch screen: real touch
// events (not mouse clicks made from them) through the real widgets.

#include "AppFolder.h"
#include "CellDots.h"
#include "CellMarks.h"
#include "Clicks.h"
#include "FixedRandom.h"
#include "MainWindow.h"
#include "NumberPad.h"
#include "PadKey.h"
#include "RandomSource.h"
#include "RecordingDialogs.h"
#include "RecordingSounds.h"
#include "RecordingSpeaker.h"
#include "TouchHalo.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kwolte;

Q_DECLARE_METATYPE(PadChoice)

namespace {

// The touch screen exists before any window is made, as on a real machine.
QPointingDevice* touchScreen()
{
    static QPointingDevice* device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

struct Rig {
    AppFolder folder;
    RecordingDialogs dialogs;
    RecordingSounds sounds;
    RecordingSpeaker speaker;
    ClockRandom random;
    std::unique_ptr<MainWindow> window;

    explicit Rig(PadChoice choice = PadChoice::Auto)
    {
        QDir::setCurrent(folder.path());
        Settings untimed;
        untimed.timed = false;  // no clock runs out while a test thinks
        window = std::make_unique<MainWindow>(folder.paths(), dialogs, random, sounds, speaker, untimed);
        window->numberPad().setChoice(choice);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }

    template <class T = QWidget>
    T* c(const char* name) const { return window->findChild<T*>(QString::fromLatin1(name)); }
    QLabel* cell(int i) const { return c<QLabel>(qPrintable(QStringLiteral("txtTeken%1").arg(i))); }
    QWidget* pad() const { return c("numberPad"); }
    QLineEdit* answerBox() const { return c<QLineEdit>("txtAntwoord"); }
    QString rightAnswer() const { return window->series().grid().count; }
    const CellDots& dots() const { return window->cellDots(); }

    // A finger down and up on the widget, where nothing else lies over it.
    [[nodiscard]] bool tap(QWidget* w) const
    {
        if (!w || !w->isVisible()) {
            qWarning("cannot tap %s", w ? qPrintable(w->objectName()) : "a missing control");
            return false;
        }
        const QPoint at = w->rect().center();
        if (window->childAt(w->mapTo(window.get(), at)) != w && !w->isAncestorOf(window->childAt(w->mapTo(window.get(), at)))) {
            qWarning("%s is covered", qPrintable(w->objectName()));
            return false;
        }
        QTest::touchEvent(window.get(), touchScreen()).press(0, at, w);
        QTest::touchEvent(window.get(), touchScreen()).release(0, at, w);
        return true;
    }
    [[nodiscard]] bool tapKey(const QString& key) const
    {
        const QString name = key == "wis" ? "padWis" : key == "juist" ? "padJuist" : "padKey" + key;
        return tap(c(qPrintable(name)));
    }
    [[nodiscard]] bool answerWithThePad(const QString& text) const
    {
        for (const QChar digit : text)
            if (!tapKey(digit))
                return false;
        return tapKey("juist");
    }
};

bool padInsidePictureAndClearOfTheGame(const Rig& rig, QString* why)
{
    const QRect pad = rig.pad()->geometry();
    if (!rig.c("img02")->geometry().contains(pad)) {
        *why = "the pad leaves the big picture";
        return false;
    }
    QStringList names = {"lblOpdracht", "lblOpdracht2", "lblOpdracht3", "lblKwolte", "txtAntwoord",
                         "cmdControleer", "imgControle", "lbl1", "lbl2", "lblScore", "lblMaxScore", "prgBar1",
                         "cellMarks", "cellDots"};
    for (int i = 0; i < 50; ++i)
        names << QStringLiteral("txtTeken%1").arg(i);
    for (const QString& n : names) {
        if (rig.c(qPrintable(n))->geometry().intersects(pad)) {
            *why = "the pad covers " + n;
            return false;
        }
    }
    return true;
}

} // namespace

class TestTouch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void wholeSeriesWithThePadAlone();
    void padTypesAsTheKeyboardDoes();
    void padFollowsItsChoice_data();
    void padFollowsItsChoice();
    void keyPressPutsThePadAwayUntilATouch();
    void padNeverCoversTheGame();
    void keySide_data();
    void keySide();
    void dotsPutAndTaken();
    void dotsGoWithTheNextExercise();
    void swipeDotsNothing();
    void marksStandAboveTheDots();
    void longPressDoesNothingSurprising();
    void touchedControlsAreLargeEnough();
    void touchSide_data();
    void touchSide();
    void iconsGrowInvisiblyOnAFineScreen();
};

void TestTouch::initTestCase() { QVERIFY(touchScreen()); }

// Ten exercises, every answer and every "Juist ?" given on the pad.
void TestTouch::wholeSeriesWithThePadAlone()
{
    Rig rig;
    QVERIFY(rig.tap(rig.c("cmdStarten")));
    for (int i = 1; i <= 10; ++i) {
        QVERIFY2(rig.pad()->isVisible(), qPrintable(QString("exercise %1").arg(i)));
        rig.dialogs.whileOpen([&rig] { QVERIFY(!rig.pad()->isVisible()); });  // gone with the verdict
        QVERIFY(rig.answerWithThePad(rig.rightAnswer()));
        QCOMPARE(rig.window->series().judged(), i);
    }
    QCOMPARE(rig.dialogs.titles().count("PRIMA !"), 10);
    QVERIFY(!rig.pad()->isVisible());  // the series is over
    QVERIFY(rig.c("cmdOpnieuw")->isVisible());
}

void TestTouch::padTypesAsTheKeyboardDoes()
{
    Rig rig;
    QVERIFY(rig.tap(rig.c("cmdStarten")));
    QCOMPARE(rig.window->focusWidget(), rig.answerBox());
    for (const char* key : {"1", "2", "3"})
        QVERIFY(rig.tapKey(key));
    QCOMPARE(rig.answerBox()->text(), QString("12"));  // two characters at most, as typed
    QVERIFY(rig.tapKey("wis"));
    QCOMPARE(rig.answerBox()->text(), QString("1"));
    QVERIFY(rig.tapKey("0"));
    QCOMPARE(rig.answerBox()->text(), QString("10"));
    QCOMPARE(rig.window->focusWidget(), rig.answerBox());  // the keys never take the keyboard
    QVERIFY(clickControl(rig.c("padWis"), "padWis"));  // a mouse works the keys too
    QCOMPARE(rig.answerBox()->text(), QString("1"));
    QVERIFY(rig.tapKey("juist"));
    QCOMPARE(rig.window->series().judged(), 1);
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QVERIFY(rig.answerBox()->text().isEmpty());
}

void TestTouch::padFollowsItsChoice_data()
{
    QTest::addColumn<PadChoice>("choice");
    QTest::addColumn<bool>("shown");
    QTest::newRow("auto on a touch screen") << PadChoice::Auto << true;
    QTest::newRow("on") << PadChoice::On << true;
    QTest::newRow("off") << PadChoice::Off << false;
}

void TestTouch::padFollowsItsChoice()
{
    QFETCH(PadChoice, choice);
    QFETCH(bool, shown);
    Rig rig(choice);
    QVERIFY(!rig.pad()->isVisible());  // not on the start screen
    QVERIFY(rig.tap(rig.c("cmdStarten")));
    QCOMPARE(rig.pad()->isVisible(), shown);
    QVERIFY(rig.tap(rig.cell(3)));  // a touch changes nothing the choice fixed
    QCOMPARE(rig.pad()->isVisible(), shown);
    QVERIFY(clickNamed(rig.window.get(), "imgInstellen"));
    QVERIFY(clickNamed(rig.window.get(), "cmdInstellen"));  // a new series on the start screen
    QVERIFY(!rig.pad()->isVisible());
}

void TestTouch::keyPressPutsThePadAwayUntilATouch()
{
    Rig rig;
    QVERIFY(rig.tap(rig.c("cmdStarten")));
    QVERIFY(rig.pad()->isVisible());
    QTest::keyClick(rig.answerBox(), Qt::Key_3);
    QVERIFY(!rig.pad()->isVisible());
    QCOMPARE(rig.answerBox()->text(), QString("3"));
    QTest::keyClick(rig.answerBox(), Qt::Key_Return);  // the next exercise: still the keyboard
    QCOMPARE(rig.window->series().judged(), 1);
    QVERIFY(!rig.pad()->isVisible());
    QVERIFY(rig.tap(rig.cell(0)));  // back to the finger
    QVERIFY(rig.pad()->isVisible());

    Rig always(PadChoice::On);
    QVERIFY(always.tap(always.c("cmdStarten")));
    QTest::keyClick(always.answerBox(), Qt::Key_3);
    QVERIFY(always.pad()->isVisible());
}

// Over the lower part of the big picture, clear of everything the child
// looks at or uses, with keys of at least 12 mm and 48 of the screen's pixels.
void TestTouch::padNeverCoversTheGame()
{
    Rig rig;
    for (const char* cells : {"opt3", "opt4"}) {
        QVERIFY(clickNamed(rig.window.get(), "imgInstellen"));
        QVERIFY(clickNamed(rig.window.get(), cells));
        QVERIFY(clickNamed(rig.window.get(), "cmdInstellen"));
        QVERIFY(rig.tap(rig.c("cmdStarten")));
        QVERIFY(rig.pad()->isVisible());
        QString why;
        QVERIFY2(padInsidePictureAndClearOfTheGame(rig, &why), qPrintable(why));
        const QRect picture = rig.c("img02")->geometry();
        QVERIFY2(rig.pad()->geometry().center().y() > picture.center().y(),
                 qPrintable(QString("pad %1,%2 %3x%4").arg(rig.pad()->x()).arg(rig.pad()->y()).arg(rig.pad()->width()).arg(rig.pad()->height())));
        const QScreen* screen = rig.window->screen();
        const auto* key = rig.c<PadKey>("padKey5");
        QVERIFY(key->width() * screen->devicePixelRatio() >= 48);
        QVERIFY(key->height() / screen->physicalDotsPerInchY() * 25.4 >= 12 - 0.01);
    }
}

void TestTouch::keySide_data()
{
    QTest::addColumn<double>("logicalDpi");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("side");
    QTest::newRow("96 dpi, zoom 1: 48 pixels outweigh 12 mm") << 96.0 << 1.0 << 48;
    QTest::newRow("a fine laptop screen, zoom 1") << 166.0 << 1.0 << 79;
    QTest::newRow("the same zoomed 1.85") << 166.0 / 1.85 << 1.85 << 43;
    QTest::newRow("a classroom board at zoom 2.4") << 40.0 / 2.4 << 2.4 << 20;
    QTest::newRow("size unknown: a 96 dpi screen") << 0.0 << 2.0 << 24;
    QTest::newRow("a nonsense size") << 1e9 << 1.0 << 48;
    QTest::newRow("a nonsense ratio") << 96.0 << 0.0 << 48;
}

void TestTouch::keySide()
{
    QFETCH(double, logicalDpi);
    QFETCH(double, ratio);
    QFETCH(int, side);
    QCOMPARE(NumberPad::keySide(logicalDpi, ratio), side);
}

void TestTouch::dotsPutAndTaken()
{
    Rig rig;
    QVERIFY(rig.tap(rig.c("cmdStarten")));
    QLabel* cell = rig.cell(7);
    const QString symbol = cell->text();
    QVERIFY(rig.tap(cell));
    QVERIFY(rig.dots().isDotted(7));
    QCOMPARE(cell->text(), symbol);  // no number, nothing else changes
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(cell);
    QVERIFY(said);
    QCOMPARE(said->text(QAccessible::Description), QString("geteld"));
    QVERIFY(rig.tap(cell));
    QVERIFY(!rig.dots().isDotted(7));
    QCOMPARE(said->text(QAccessible::Description), QString());

    for (int i : {0, 1, 2})
        QVERIFY(rig.tap(rig.cell(i)));
    QVERIFY(clickControl(rig.cell(4), "txtTeken4"));  // a mouse dots too
    QCOMPARE(rig.dots().count(), 4);
    QVERIFY(rig.dots().isVisible());
    // The dots are no answer: the count is judged from the box alone.
    QVERIFY(rig.answerWithThePad(rig.rightAnswer()));
    QCOMPARE(rig.dialogs.titles(), QStringList{"PRIMA !"});
}

void TestTouch::dotsGoWithTheNextExercise()
{
    Rig rig;
    QVERIFY(rig.tap(rig.c("cmdStarten")));
    QVERIFY(rig.tap(rig.cell(5)));
    QVERIFY(rig.tap(rig.cell(6)));
    rig.dialogs.whileOpen([&rig] { QCOMPARE(rig.dots().count(), 2); });  // still there beside the verdict
    QVERIFY(rig.answerWithThePad("99"));
    QCOMPARE(rig.dots().count(), 0);
    for (int i = 0; i < 25; ++i)
        QVERIFY(rig.cell(i)->accessibleDescription().isEmpty());
}

// A finger that slides over the grid puts no dot anywhere, not even where it
// went down.
void TestTouch::swipeDotsNothing()
{
    Rig rig;
    QVERIFY(rig.tap(rig.c("cmdStarten")));
    QWidget* w = rig.window.get();
    QLabel* from = rig.cell(17);  // the first cell of the lowest five rows' top row
    const QPoint start = from->mapTo(w, from->rect().center());
    QTest::touchEvent(w, touchScreen()).press(0, start, w);
    QCOMPARE(rig.dots().count(), 1);  // at once, on touch-down
    for (int cell : {1, 2, 3, 4}) {
        QLabel* over = rig.cell(cell);
        QTest::touchEvent(w, touchScreen()).move(0, over->mapTo(w, over->rect().center()), w);
    }
    QTest::touchEvent(w, touchScreen()).release(0, rig.cell(4)->mapTo(w, rig.cell(4)->rect().center()), w);
    QCOMPARE(rig.dots().count(), 0);

    // A finger that wobbles inside its cell still counts it.
    QTest::touchEvent(w, touchScreen()).press(0, start, w);
    QTest::touchEvent(w, touchScreen()).move(0, start + QPoint(4, 3), w);
    QTest::touchEvent(w, touchScreen()).release(0, start + QPoint(4, 3), w);
    QVERIFY(rig.dots().isDotted(17));
}

void TestTouch::marksStandAboveTheDots()
{
    Rig rig;
    QVERIFY(rig.tap(rig.c("cmdStarten")));
    for (int i = 0; i < 25; ++i)
        QVERIFY(rig.tap(rig.cell(i)));
    QWidget* stage = rig.c<CellDots>("cellDots")->parentWidget();
    rig.dialogs.whileOpen([&] {
        const QWidget* marks = rig.c("cellMarks");
        QVERIFY(marks->isVisible());
        const QObjectList order = stage->children();  // back to front
        QVERIFY(order.indexOf(marks) > order.indexOf(rig.c("cellDots")));
        QVERIFY(order.indexOf(rig.c("cellDots")) > order.indexOf(rig.cell(0)));
        QVERIFY(order.indexOf(rig.c("fraInstellen4")) > order.indexOf(marks));
    });
    QVERIFY(rig.answerWithThePad("99"));
    QCOMPARE(rig.dialogs.titles(), QStringList{"OEPS ! FOUT !"});
}

// A finger held on a cell or a key opens no menu and selects nothing.
void TestTouch::longPressDoesNothingSurprising()
{
    Rig rig;
    QVERIFY(rig.tap(rig.c("cmdStarten")));
    for (QWidget* w : {static_cast<QWidget*>(rig.cell(8)), rig.c("padKey4")}) {
        const QPoint at = w->rect().center();
        QTest::touchEvent(rig.window.get(), touchScreen()).press(0, at, w);
        QContextMenuEvent held(QContextMenuEvent::Other, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &held);
        QTest::touchEvent(rig.window.get(), touchScreen()).release(0, at, w);
        QVERIFY(!QApplication::activePopupWidget());
    }
    QVERIFY(rig.cell(8)->selectedText().isEmpty());
    QCOMPARE(rig.answerBox()->text(), QString("4"));  // the key acted once, on touch-down
    QVERIFY(rig.dots().isDotted(8));
}

// At the design's own size on this screen, every control a child touches
// during the game is at least 9 mm, or its touch area is.
void TestTouch::touchedControlsAreLargeEnough()
{
    Rig rig(PadChoice::On);
    QVERIFY(rig.tap(rig.c("cmdStarten")));
    const double dpi = rig.window->screen()->physicalDotsPerInchY();
    auto mm = [dpi](int pixels) { return pixels / dpi * 25.4; };
    QStringList names = {"cmdStarten", "cmdControleer", "cmdOpnieuw", "imgInfo", "imgSluiten", "padKey1", "padJuist"};
    for (int i = 0; i < 25; ++i)
        names << QStringLiteral("txtTeken%1").arg(i);
    for (const QString& n : names) {
        const QWidget* w = rig.c(qPrintable(n));
        const TouchHalo* halo = rig.c<TouchHalo>("touchHalo");
        const bool grown = halo->isVisible() && halo->geometry().contains(w->geometry());
        QVERIFY2(grown || qMin(mm(w->width()), mm(w->height())) >= 9,
                 qPrintable(QStringLiteral("%1: %2 x %3 mm").arg(n).arg(mm(w->width())).arg(mm(w->height()))));
    }
}

void TestTouch::touchSide_data()
{
    QTest::addColumn<double>("logicalDpi");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("side");
    QTest::newRow("96 dpi at zoom 1") << 96.0 << 1.0 << 35;
    QTest::newRow("a fine small screen at zoom 1") << 200.0 << 1.0 << 71;
    QTest::newRow("the same zoomed 2") << 100.0 << 2.0 << 36;
    QTest::newRow("size unknown, zoom 2") << 0.0 << 2.0 << 18;
}

void TestTouch::touchSide()
{
    QFETCH(double, logicalDpi);
    QFETCH(double, ratio);
    QFETCH(int, side);
    QCOMPARE(TouchHalo::touchSide(logicalDpi, ratio), side);
}

// Where 9 mm is more than the icons' 42 pixels, a finger just beside an icon,
// or between two, presses the nearer one; nothing of it shows.
void TestTouch::iconsGrowInvisiblyOnAFineScreen()
{
    Rig rig;
    auto* halo = rig.c<TouchHalo>("touchHalo");
    QVERIFY(halo);
    QWidget* w = rig.window.get();
    QSignalSpy sluiten(rig.window.get(), &MainWindow::imgSluitenClicked);
    QSignalSpy info(rig.window.get(), &MainWindow::imgInfoClicked);
    const QRect exit = rig.c("imgSluiten")->geometry();
    const QRect infoIcon = rig.c("imgInfo")->geometry();
    auto touchAt = [&](const QPoint& inStage) {
        const QPoint at = halo->parentWidget()->mapTo(w, inStage);
        QTest::touchEvent(w, touchScreen()).press(0, at, w);
        QTest::touchEvent(w, touchScreen()).release(0, at, w);
    };

    halo->grow(71);  // 9 mm at 200 dpi, zoom 1
    QVERIFY(halo->isVisible());
    touchAt(QPoint(exit.right() + 6, exit.center().y()));  // beside the exit icon
    QCOMPARE(sluiten.count(), 1);
    touchAt(QPoint(exit.left() - 2, exit.center().y()));  // in the gap, nearer the exit icon
    QCOMPARE(sluiten.count(), 2);
    touchAt(QPoint(infoIcon.center().x(), infoIcon.top() - 5));  // just above the info icon
    QCOMPARE(info.count(), 1);
    QVERIFY(!halo->geometry().intersects(rig.cell(24)->geometry()));  // never over the grid
    const QRect area(halo->parentWidget()->mapTo(w, halo->pos()), halo->size());
    const QImage withHalo = w->grab(area).toImage();

    halo->grow(35);  // the icons are large enough themselves
    QVERIFY(!halo->isVisible());
    QCOMPARE(w->grab(area).toImage(), withHalo);  // it never showed
    touchAt(QPoint(exit.right() + 6, exit.center().y()));
    QCOMPARE(sluiten.count(), 2);
}

QTEST_MAIN(TestTouch)
#include "tst_touch.moc"

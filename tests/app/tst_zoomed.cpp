// The game zoomed as it is on real screens: run once for each zoom (ctest sets
// QT_SCALE_FACTOR to 1.2, 1.85 and 2.4) on a 1920 x 1080 screen. What the
// screen shows is looked at in the pixels the screen draws.

#include "AccessibleControls.h"
#include "AnimGif.h"
#include "AnswerTexts.h"
#include "AppFolder.h"
#include "Clicks.h"
#include "FakeDesktop.h"
#include "FatalError.h"
#include "FixedRandom.h"
#include "GoodbyeWindow.h"
#include "HelpWindow.h"
#include "ImageBox.h"
#include "MainWindow.h"
#include "NumberPad.h"
#include "Program.h"
#include "QtDialogs.h"
#include "RecordingDialogs.h"
#include "RecordingSounds.h"
#include "RecordingSpeaker.h"
#include "Series.h"
#include "Stage.h"

#include <QAccessible>
#include <QBackingStore>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace kwolte;

namespace {

// How many of the screen's pixels one of Qt's own units covers. Widget sizes and places come in
// Qt's units, pictures of them in screen pixels, so the tests multiply by this before comparing
// the two. At a zoom of 2.4 a screen of 1920 x 1080 pixels measures 800 x 450 units.
double zoom() { return qApp->primaryScreen()->devicePixelRatio(); }

// Where the text of a label is drawn: the rows and columns of its picture, in
// the screen's pixels, that hold anything darker than the label's back.
struct Ink {
    int bands = 0;  // groups of rows with ink, one per line of text at least
    // Stays null when nothing is drawn. Its right and bottom are then -1, so the edge check in
    // cutText passes and only the count of bands gives an empty label away.
    QRect box;      // around all ink
};

// Has the label paint itself into a picture at the screen's pixel ratio, then scans that picture
// row by row. The results are therefore in screen pixels, counted from the label's own corner.
Ink inkOf(QWidget* label)
{
    const QImage image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The corner pixel stands for the whole back, so the label must have no text there and a back
    // of one colour.
    const QRgb back = image.pixel(0, 0);
    // Only darker pixels count, so light text on a dark back would go unseen. On a white back
    // (255) a grey of 158 or less is ink, which leaves out the faint fringes of smoothed letters.
    auto isInk = [&](QRgb p) { return qGray(back) - qGray(p) > 96; };
    Ink ink;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool row = false;
        for (int x = 0; x < image.width(); ++x) {
            if (isInk(image.pixel(x, y))) {
                row = true;
                ink.box |= QRect(x, y, 1, 1);
            }
        }
        // A band starts at the first inked row after a blank one: rows blank, ink, ink, blank, ink
        // make two bands.
        if (row && !inBand)
            ++ink.bands;
        inBand = row;
    }
    return ink;
}

// Empty when every line of every label is drawn whole inside the widget.
QString cutText(QWidget* within)
{
    QStringList problems;
    const QList<QLabel*> labels = within->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (!label->isVisible() || label->text().trimmed().isEmpty())
            continue;
        // Empty lines are left out because they draw no ink: "a\n\nb" must show two bands, not
        // three.
        const int lines = int(label->text().split('\n', Qt::SkipEmptyParts).size());
        const Ink ink = inkOf(label);
        const QSize drawn = label->size() * label->devicePixelRatioF();
        const QRect inside(QPoint(), within->size());
        // More bands than lines are accepted, since a wrapped line or a loose dot or accent adds
        // one. Fewer means that a line is missing or has run into its neighbour.
        if (ink.bands < lines)
            problems << QStringLiteral("'%1': %2 of %3 lines drawn").arg(label->text()).arg(ink.bands).arg(lines);
        // Ink in the very last row or column is taken as cut off. In a label drawn 100 pixels high
        // the rows run to 99: ink down to 98 passes, ink in 99 is reported.
        if (ink.box.bottom() >= drawn.height() - 1 || ink.box.right() >= drawn.width() - 1)
            problems << QStringLiteral("'%1': cut at its edge (ink to %2,%3 of %4x%5)")
                            .arg(label->text())
                            .arg(ink.box.right())
                            .arg(ink.box.bottom())
                            .arg(drawn.width())
                            .arg(drawn.height());
        // This comparison stays in Qt's units on both sides, unlike the one above.
        if (!inside.contains(QRect(label->mapTo(within, QPoint()), label->size())))
            problems << QStringLiteral("'%1' reaches outside its window").arg(label->text());
    }
    return problems.join("; ");
}

// Runs the check on the modal box as soon as it is up, then closes it.
void whenBoxOpens(const std::function<void(QWidget*)>& check)
{
    // A modal box holds up its caller in an event loop of its own, so the check has to be set up
    // beforehand and run from a timer inside that loop. What the check refers to must live until
    // the blocking call returns.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, check] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        // Stopped before events are processed below, or the timer could fire again in there and
        // run the check twice.
        poll->stop();
        // Deletion waits until control is back in the event loop; deleting at once would destroy
        // this lambda and its copy of the check while they are still running.
        poll->deleteLater();
        // Lets waiting layout and paint events finish, so that the check measures the box in its
        // final place.
        QCoreApplication::processEvents();
        check(box);
        // Ends the box's loop, so the blocked call returns to the test. The cast is unchecked: the
        // modal widget has to be a QDialog.
        static_cast<QDialog*>(box)->done(QDialog::Rejected);
    });
    poll->start();
}

struct Box {
    QString text;
    QString title;
    BoxIcon icon;
    BoxButtons buttons;
};

} // namespace

// Lets QTest keep a Box in a data column and QFETCH take it out again. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Box)

class TestZoomed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyBoxShowsItsWholeText_data();
    void everyBoxShowsItsWholeText();
    void nameBoxStandsInTheMiddle();
    void goodbyeShowsEachPhraseWhole();
    void startPictureIsWholeAfterNogEens();
    void screenReaderPlacesAreTheScreens();
    void numberPadStaysOnThePicture();
};

void TestZoomed::initTestCase()
{
    installAccessibleControls();
    Stage::setCentred(true);  // as the program's zoom does
    // Without a zoom the unit and pixel sizes are equal, and a mix-up of the two would pass
    // unnoticed. A failure here keeps QTest from running the other tests.
    QVERIFY2(zoom() > 1.1, "run with QT_SCALE_FACTOR set");
    QCOMPARE(qApp->primaryScreen()->geometry().size() * zoom(), QSize(1920, 1080));
}

// Where the program offers a text through a function or constant, the row takes it from there, so
// new wording is measured too. Texts typed out here, such as the exit question, have to be kept in
// step by hand.
void TestZoomed::everyBoxShowsItsWholeText_data()
{
    QTest::addColumn<Box>("box");
    using B = BoxButtons;
    using I = BoxIcon;
    QTest::newRow("right") << Box{AnswerTexts::right(), AnswerTexts::RightTitle, I::Information, B::Ok};
    QTest::newRow("wrong") << Box{AnswerTexts::wrong(false, "7", "4"), AnswerTexts::WrongTitle, I::Exclamation, B::Ok};
    QTest::newRow("time up") << Box{AnswerTexts::wrong(true, "k", "12"), AnswerTexts::WrongTitle, I::Exclamation, B::Ok};
    QTest::newRow("end of the series")
        << Box{AnswerTexts::end(QString::number(Series::Length)), AnswerTexts::EndTitle, I::Information, B::Ok};
    QTest::newRow("exit question")
        << Box{"Wil je de 10 hoogste scores zien ?", "EINDE van " + AppTitle + ".", I::Information, B::YesNo};
    QTest::newRow("help text missing")
        << Box{HelpWindow::missingFileText(), HelpWindow::missingFileTitle(), I::Exclamation, B::Ok};
    QTest::newRow("snowman missing") << Box{"Bestand niet gevonden.", "OEPS ! EEN FOUT !", I::Exclamation, B::Ok};
    QTest::newRow("picture missing")
        << Box{FatalError::fileNotFound("/home/anna/kwolte/Beeld/winter3.jpg").message(), AppTitle, I::Exclamation,
               B::Ok};
}

void TestZoomed::everyBoxShowsItsWholeText()
{
    QFETCH(Box, box);
    QWidget window;
    window.showMaximized();
    // Starts as a failure text, which only the check replaces, so a box that returns without
    // having been looked at fails the test.
    QString problems = "the box did not open";
    QRect placed;
    whenBoxOpens([&](QWidget* open) {
        problems = cutText(open);
        placed = open->frameGeometry();
    });
    // Returns only once whenBoxOpens has closed the box; problems and placed are filled in by
    // then.
    QtDialogs().message(&window, box.text, box.title, box.icon, box.buttons);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY(qApp->primaryScreen()->availableGeometry().contains(placed));
}

void TestZoomed::nameBoxStandsInTheMiddle()
{
    QWidget window;
    window.showMaximized();
    QString problems = "the box did not open";
    QPoint centre;
    whenBoxOpens([&](QWidget* open) {
        problems = cutText(open);
        centre = open->frameGeometry().center();
    });
    QtDialogs().input(&window, Program::namePrompt(), Program::NameTitle);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const QPoint middle = qApp->primaryScreen()->availableGeometry().center();
    // Allows one unit of rounding in each direction, 1 + 1 = 2, as the middle of an even width
    // falls between two units.
    QVERIFY2((centre - middle).manhattanLength() <= 2,
             qPrintable(QStringLiteral("centre %1,%2").arg(centre.x()).arg(centre.y())));
}

void TestZoomed::goodbyeShowsEachPhraseWhole()
{
    AppFolder folder;
    FakeDesktop desktop;
    GoodbyeWindow goodbye(folder.paths(), QStringLiteral("Noor"), desktop);
    goodbye.showMaximized();
    auto* thanks = goodbye.controls().get<QLabel>("Label1");
    QCOMPARE(thanks->text().split('\n'), QStringList({"Vond je het de moeite waard ?", "Fijn zo !",
                                                      "Bedankt voor je moeite en ...", "tot een volgende keer !"}));
    const QString problems = cutText(&goodbye);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // Stricter than cutText, which accepts extra bands: a phrase wrapped onto a second line would
    // give five.
    QCOMPARE(inkOf(thanks).bands, 4);
}

// What the screen holds after "Nog eens" is the start picture as a fresh
// drawing of the window shows it: nothing of the hidden controls is left.
void TestZoomed::startPictureIsWholeAfterNogEens()
{
    AppFolder folder;
    QDir::setCurrent(folder.path());
    RecordingDialogs dialogs;
    RecordingSounds sounds;
    RecordingSpeaker speaker;
    FixedRandom random{{0.0}};  // every cell holds the symbol: the count is the grid's size
    MainWindow window(folder.paths(), dialogs, random, sounds, speaker);
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Stops the moving parts, so that nothing but leftovers can differ between the two pictures
    // compared at the end.
    window.animGif().timer().stop();
    window.tmrTitel().stop();
    QVERIFY(clickNamed(&window, "cmdStarten"));
    // Plays a whole series with the right answer each time, because the grid's own count is typed.
    // Events are processed first, so that the keys go to the widget that has the focus in the new
    // exercise.
    for (int k = 0; k < Series::Length; ++k) {
        QCoreApplication::processEvents();
        QTest::keyClicks(window.focusWidget(), window.series().grid().count);
        QVERIFY(clickNamed(&window, "cmdControleer"));
    }
    QCoreApplication::processEvents();
    QVERIFY(clickNamed(&window, "cmdOpnieuw"));
    window.animGif().timer().stop();
    // Carries out the waiting repaints; until then the backing store may still hold the earlier
    // picture.
    QCoreApplication::processEvents();

    auto* img01 = window.control<ImageBox>("img01");
    const QRect area(img01->mapTo(&window, QPoint()) * zoom(), img01->size() * zoom());
    // What the widgets last painted for the screen, kept by the window's backing store.
    QPaintDevice* painted = window.backingStore()->paintDevice();
    // The cast below is valid only when the backing store paints into a QImage, so this is checked
    // first.
    QVERIFY(painted && painted->devType() == QInternal::Image);
    const QImage shown = static_cast<QImage*>(painted)->convertToFormat(QImage::Format_RGB32);
    // Has every widget paint itself anew instead of copying the screen, which makes it the measure
    // for what should be there.
    const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int different = 0;
    QPoint first;
    // Leaves out the rim, where a zoomed edge can fall within a pixel and mix with its
    // surroundings. For rows 10 to 19 it compares 11 to 17.
    for (int y = area.top() + 1; y < area.bottom() - 1; ++y) {
        for (int x = area.left() + 1; x < area.right() - 1; ++x) {
            // The counter goes up only for pixels that differ, and its old value is 0 just once,
            // so first keeps the topmost one.
            if (shown.pixel(x, y) != fresh.pixel(x, y) && different++ == 0)
                first = {x, y};
        }
    }
    QVERIFY2(different == 0, qPrintable(QStringLiteral("%1 pixels left over, the first at %2,%3")
                                            .arg(different)
                                            .arg(first.x())
                                            .arg(first.y())));
}

// A screen reader is told where things are in the screen's pixels.
void TestZoomed::screenReaderPlacesAreTheScreens()
{
    AppFolder folder;
    QDir::setCurrent(folder.path());
    RecordingDialogs dialogs;
    RecordingSounds sounds;
    RecordingSpeaker speaker;
    ClockRandom random;
    MainWindow window(folder.paths(), dialogs, random, sounds, speaker);
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(clickNamed(&window, "cmdStarten"));
    for (const char* name : {"txtTeken0", "txtTeken24", "lblKwolte", "txtAntwoord", "cmdControleer", "imgSluiten",
                             "prgBar1", "img02", "lblOpdracht"}) {
        QWidget* w = window.findChild<QWidget*>(name);
        QVERIFY2(w, name);
        QAccessibleInterface* reported = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(reported, name);
        // Multiplying a global place by the zoom is right because the only screen used starts at
        // 0,0.
        const QRect screen(w->mapToGlobal(QPoint()) * zoom(), w->size() * zoom());
        const QRect said = reported->rect();
        // Two pixels of play cover the rounding of units to pixels at zooms such as 1.85.
        QVERIFY2((said.topLeft() - screen.topLeft()).manhattanLength() <= 2 &&
                     qAbs(said.width() - screen.width()) <= 2 && qAbs(said.height() - screen.height()) <= 2,
                 qPrintable(QStringLiteral("%1 said at %2,%3 %4x%5, drawn at %6,%7 %8x%9")
                                .arg(name)
                                .arg(said.x())
                                .arg(said.y())
                                .arg(said.width())
                                .arg(said.height())
                                .arg(screen.x())
                                .arg(screen.y())
                                .arg(screen.width())
                                .arg(screen.height())));
    }
    // A point on the screen finds the control drawn there.
    QWidget* cell = window.findChild<QWidget*>("txtTeken7");
    const QPoint middle = QRect(cell->mapToGlobal(QPoint()) * zoom(), cell->size() * zoom()).center();
    // Walks down from the top window, asking each level for the child at that point, for at most
    // four levels. A level with nothing there gives null and fails the first check; stopping at
    // another control fails the second.
    QAccessibleInterface* at = QAccessible::queryAccessibleInterface(window.window());
    for (int depth = 0; at && at->object() != cell && depth < 4; ++depth)
        at = at->childAt(middle.x(), middle.y());
    QVERIFY(at);
    QCOMPARE(at->object(), cell);
}

// The number pad lies over the big picture only, whatever the zoom, with keys
// of at least 12 mm and 48 of the screen's pixels.
void TestZoomed::numberPadStaysOnThePicture()
{
    AppFolder folder;
    QDir::setCurrent(folder.path());
    RecordingDialogs dialogs;
    RecordingSounds sounds;
    RecordingSpeaker speaker;
    ClockRandom random;
    Settings fifty;
    fifty.cells50 = true;
    MainWindow window(folder.paths(), dialogs, random, sounds, speaker, fifty);
    window.numberPad().setChoice(PadChoice::On);
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(clickNamed(&window, "cmdStarten"));
    QWidget* pad = window.findChild<QWidget*>("numberPad");
    QVERIFY(pad && pad->isVisible());
    QVERIFY(window.control("img02")->geometry().contains(pad->geometry()));
    QStringList covered;
    // Only widgets with the pad's own parent are compared, since geometry() counts from the
    // parent. The big picture is excepted, as the pad is meant to lie over it.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->parentWidget() == pad->parentWidget() && w != pad && w->isVisible() && w->objectName() != "img02"
            && w->geometry().intersects(pad->geometry()))
            covered << w->objectName();
    }
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(", ")));
    QWidget* key = pad->findChild<QWidget*>("padKey8");
    const double dpi = qApp->primaryScreen()->physicalDotsPerInchY();  // the glass's inch, in our pixels
    // The pixel rule needs the zoom but the millimetre rule does not, because the dpi is already
    // per unit. A key of 48 units at 96 dpi and a zoom of 1.2 is 57.6 pixels and 12.7 mm high. The
    // 11.99 leaves room for rounding.
    QVERIFY2(key->height() * zoom() >= 48 && key->height() / dpi * 25.4 >= 11.99,
             qPrintable(QStringLiteral("a key of %1 pixels at %2 dpi").arg(key->height()).arg(dpi)));
}

// Creates the QApplication, which reads QT_SCALE_FACTOR as it starts, so one run can test one zoom
// only.
QTEST_MAIN(TestZoomed)
#include "tst_zoomed.moc"

/*
 * Drives a ParentsWindow with mouse clicks and key presses and checks what it shows, what it asks
 * and what it leaves on disk. A Rig puts a history, a top ten and a settings file in a temporary
 * folder, opens the window on them and stands in for the message boxes and the file dialog. The
 * window answers from its history in the background, so Rig's click and choose wait until it is no
 * longer busy, while tests that look at work half-way use clickNamed or a bare mouse click and
 * settle later. Answers for a box or file dialog must be set before the click that opens it. The
 * long history is written once, before the first test, and is copied for each window or helper
 * process that works on it.
 */
#include "../history/BrokenHistory.h"
#include "AccessibleControls.h"
#include "AppFolder.h"
#include "AtomicSave.h"
#include "EndSignals.h"
#include "Clicks.h"
#include "FakeDesktop.h"
#include "FileChooser.h"
#include "FileLock.h"
#include "HistoryCsv.h"
#include "HistoryDatabase.h"
#include "HistoryFixture.h"
#include "HistoryReader.h"
#include "KwolteApplication.h"
#include "MainWindow.h"
#include "NumberPad.h"
#include "MediaPlayer.h"
#include "ParentsWindow.h"
#include "PointsChart.h"
#include "RightRateChart.h"
#include "Program.h"
#include "RandomSource.h"
#include "RecordingDialogs.h"
#include "RecordingHistory.h"
#include "RecordingSounds.h"
#include "RecordingSpeaker.h"
#include "ScoreStore.h"
#include "ScoreTable.h"
#include "StartSettings.h"

#include <QAccessible>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QStandardPaths>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>
#include <QBarCategoryAxis>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QProcess>
#include <QXmlStreamReader>

#include <sys/stat.h>

using namespace kwolte;

namespace {

// Stands in for the save dialog: it hands back a path set beforehand and records what was asked.
// With answer left unset it returns a null string, which is how exportCancelled plays a parent who
// closes the dialog without choosing.
class FakeFileChooser final : public FileChooser {
public:
    QString saveFile(QWidget*, const QString& title, const QString& suggested) override
    {
        // Of the suggested path only the file name is kept, so the expected text does not depend
        // on the folder the window proposes.
        asked << title + " | " + QFileInfo(suggested).fileName();
        return answer;
    }
    QString answer;
    QStringList asked;
};

// A file that cannot be opened gives "<missing>" and not an empty array, so a comparison can tell
// an absent file from an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The fixture history, a top ten and a settings file in a folder of their own,
// and the window on them, shown.
struct Rig {
    // The order of these members matters: the paths below are built from tmp, and members are
    // destroyed in reverse, so the window goes first, then the dialogs, chooser, top ten and
    // history it was opened with, and the folder itself last.
    QTemporaryDir tmp;
    AppPaths paths{tmp.path(), tmp.path()};
    QString historyFile = tmp.filePath("Data/kwolte.sqlite");
    QString settingsFile = tmp.filePath("config/kwolte/kwolte.conf");
    // Constructed before the constructor's body puts the history in place. QFile::copy refuses a
    // target that exists, so this object must not create the file just by being made.
    HistoryDatabase history{historyFile, HistoryDatabase::BusyTimeoutMs, HistoryDatabase::CheckAtOpen::No};
    ScoreStore topTen{paths, tmp.filePath("user")};
    RecordingDialogs dialogs;
    FakeFileChooser files;
    std::unique_ptr<ParentsWindow> window;

    // The history is the fixture's, or the file given is copied in as the history.
    explicit Rig(bool withHistory = true, const QString& from = QString(),
                 int busyTimeoutMs = HistoryDatabase::BusyTimeoutMs)
        : busyTimeoutMs(busyTimeoutMs)
    {
        // A file given wins over withHistory, so Rig(true, file) and Rig(false, file) do the same.
        // Without either, the window starts with no history file at all.
        if (!from.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(historyFile).absolutePath()));
            QVERIFY(QFile::copy(from, historyFile));
        } else if (withHistory) {
            HistoryFixture::write(historyFile, HistoryFixture::threeChildren());
        }
        // Anna also has the first place in the top ten, with 16 points, so that removeAsksFirst
        // can see that wiping her history leaves her score there.
        ScoreTable table;
        QString anna = QStringLiteral("Anna"), bram = QStringLiteral("Bram");
        table.insert(anna, 16, 1);
        table.insert(bram, 12, 2);
        topTen.save(table);
        open();
    }
    int busyTimeoutMs;
    // Can be called again for a second window on the same files. The new window is built before
    // the assignment destroys the old one, so a test that needs the old one gone first calls
    // window.reset() itself.
    void open()
    {
        window = std::make_unique<ParentsWindow>(historyFile, topTen, settingsFile, dialogs, files, nullptr,
                                                 busyTimeoutMs);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(settle());
    }
    // Until every answer the window awaits from the history has come.
    [[nodiscard]] bool settle() const
    {
        // qWaitFor keeps the event loop running, which the window needs to receive its answers. It
        // stops as soon as the window is idle and gives false after 60 seconds, so the result has
        // to be checked.
        return QTest::qWaitFor([this] { return !window->isBusy(); }, 60000);
    }
    // Finds a control by its object name and type, at any depth. A wrong name or a wrong T gives
    // null, and callers that do not check use the result directly, so renaming a control in the
    // window means changing these tests too.
    template <class T = QWidget>
    T* get(const char* name) const
    {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Waits after the click, so on return an export or removal has ended. Tests that want to see
    // the window busy call clickNamed themselves.
    [[nodiscard]] bool click(const char* name) const { return clickNamed(window.get(), name) && settle(); }
    [[nodiscard]] bool choose(const QString& child) const
    {
        auto* list = get<QListWidget>("children");
        const QList<QListWidgetItem*> items = list->findItems(child, Qt::MatchExactly);
        if (items.isEmpty())
            return false;
        // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and
        // not to the list widget around it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
        // The current item is compared before waiting: a click that missed its row fails here at
        // once instead of letting the test go on with the child chosen earlier.
        return list->currentItem() == items.first() && settle();
    }
    [[nodiscard]] bool openTab(const QString& title) const
    {
        auto* tabs = get<QTabWidget>("tabs");
        for (int i = 0; i < tabs->count(); ++i) {
            // Tab texts hold an ampersand before their shortcut letter; it is taken out so that
            // callers can give the title as it is read on screen.
            if (tabs->tabText(i).remove('&') == title) {
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
                return tabs->currentIndex() == i;
            }
        }
        return false;
    }
    QList<QLineSeries*> lines() const
    {
        QList<QLineSeries*> found;
        // A series of another type becomes a null entry and is not skipped, so the size of the
        // list still counts everything drawn. pointsOf accepts such a null.
        for (QAbstractSeries* s : get<QChartView>("pointsChart")->chart()->series())
            found << qobject_cast<QLineSeries*>(s);
        return found;
    }
    // Expects a bar series as the chart's first series. Its sets are digits at 0 and letters at 1,
    // and both are there even for a child who played one kind.
    QList<QBarSet*> bars() const
    {
        return qobject_cast<QBarSeries*>(get<QChartView>("rightRateChart")->chart()->series().first())->barSets();
    }
};

// The fixture's three children, played `copies` times over (each copy four
// weeks after the one before): a history long enough that reading it takes a
// while, with every value known.
QList<ExerciseRecord> longHistory(int copies)
{
    const QList<ExerciseRecord> one = HistoryFixture::threeChildren();
    QList<ExerciseRecord> all;
    all.reserve(one.size() * copies);
    for (int c = 0; c < copies; ++c) {
        for (ExerciseRecord e : one) {
            // The suffix keeps the copies apart: anna-08 becomes anna-08-0, anna-08-1 and so on.
            // With one shared name the copies would run together into a single series and the
            // counts per series would not multiply.
            e.series += QStringLiteral("-%1").arg(c);
            // Whole weeks keep each exercise on its weekday, and 28 days is more than the fixture
            // spans: Anna's first series of 5 January moves to 2 February in copy 1, after Chloë's
            // last one on 30 January. The copies therefore follow each other without overlapping.
            e.playedAt = e.playedAt.addDays(28 * c);
            all.append(e);
        }
    }
    return all;
}

// Counts the turns of the event loop, and the longest wait between two.
struct LoopWatch {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    int turns = 0;
    std::function<void()> each;
    LoopWatch()
    {
        // A timer with interval 0 fires on each turn of the event loop, once waiting events are
        // handled. While something blocks the loop it cannot fire, and that gap is what longest
        // catches.
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            // Because last starts at 0, the time from construction to the first turn counts as a
            // wait too. Turns at 5, 9 and 40 ms give waits of 5, 4 and 31, so longest ends at 31.
            longest = std::max(longest, now - last);
            last = now;
            ++turns;
            if (each)
                each();
        });
        // The clock has to run before the timer's first call, which reads it.
        clock.start();
        timer.start();
    }
};

QStringList filesIn(const QString& folder)
{
    // Hidden files are included so that a part-written file with a leading dot would show up. A
    // folder that does not exist also gives an empty list, so tests expecting no files create the
    // folder first.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A reference to what a line shows: its points' times and points.
QList<QPointF> pointsOf(const QLineSeries* line) { return line ? line->points() : QList<QPointF>(); }

} // namespace

// Qt Test runs the private slots in the order declared; a slot ending in _data fills a table
// first, and its test then runs once per row, fetching the columns by name. A new test has to be
// declared among the slots or it will not run.
class ParentsWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void opensOnTheChildWhoPlayedLast();
    void pointsOfEverySeries();
    void oneColourPerKind();
    void barsOfHowOftenRight_data();
    void barsOfHowOftenRight();
    void barsSayHowFewTheyRestOn();
    void periodForChartsAndExport();
    void medianAndLastSeries();
    void exportOneChild();
    void exportEveryone();
    void exportCancelled();
    void exportReadAsDatesByASpreadsheet();
    void removeAsksFirst_data();
    void removeAsksFirst();
    void emptyTopTenAsksFirst_data();
    void emptyTopTenAsksFirst();
    void emptyTopTenWaitsForAGameSaving();
    void startSettingsWrittenThenReadByAStartedGame();
    void startSettingsBackToTheDefaults();
    void eachStartSettingHasItsOwnControl_data();
    void eachStartSettingHasItsOwnControl();
    void aStartSettingKeepsTheClass();
    void usableByKeyboardWithNames();
    void screenReaderSeesTheWindowAndTheTable();
    void noUnnamedStopsForAScreenReader_data();
    void noUnnamedStopsForAScreenReader();
    void historyThatCannotBeOpened();
    void longExportKeepsTheWindowTurning();
    void exportStoppedLeavesNoFile_data();
    void exportStoppedLeavesNoFile();
    void endSignalDuringAnExport_data();
    void endSignalDuringAnExport();
    void lateAnswerForAnotherChildIsIgnored();
    void removeWhileAnotherProgramHoldsTheHistory();
    void damagedHistoryIsSaid();
    void unexpectedTablesAreSaid();
    void spacesAroundANameAreOneChild();
    void plainWordsForAParent();
    void voiceChoiceGreyWithoutSounds();

private:
    // Lives as long as the test object, so the long history is there for every test. Tests let the
    // window or the helper program work on a copy, and the original stays as initTestCase wrote
    // it.
    QTemporaryDir m_long;
    QString longFile() const { return m_long.filePath("long.sqlite"); }
    // The fixture holds 80 exercises of Anna, 40 of Bram and 115 of Chloë, 235 together, and 128
    // times 235 is 30,080. Fewer copies make the reading shorter, and the tests that act while the
    // window is busy need it to last.
    static constexpr int Copies = 128;  // 30,080 exercises
};

void ParentsWindowTest::initTestCase()
{
    installFontSubstitutes();
    // Sends the standard locations to test folders, so a run does not touch the user's own
    // settings or data.
    QStandardPaths::setTestModeEnabled(true);
    // If this fails, Qt Test runs none of the tests, since several depend on the file.
    QVERIFY(HistoryFixture::write(longFile(), longHistory(Copies)));
}

void ParentsWindowTest::opensOnTheChildWhoPlayedLast()
{
    Rig rig;
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Kwolte - Voor de ouders"));
    QCOMPARE(rig.window->size(), QSize(800, 560));  // the game's play area; the zoom does the rest
    auto* list = rig.get<QListWidget>("children");
    QCOMPARE(list->count(), 3);
    // The list is in alphabetical order while the choice follows the latest play. Chloë is both
    // last in the list and last to have played, so the text and the chosen child are checked
    // separately.
    QCOMPARE(list->item(2)->text(), QStringLiteral("Chlo\u00eb"));
    QCOMPARE(rig.window->chosenChild(), QStringLiteral("Chlo\u00eb"));  // played last, on Friday 30 January
    // With the focus on the list, the arrow keys choose another child straight away.
    QCOMPARE(rig.window->focusWidget(), list);
}

// How many of each series' exercises were right, a point per series in the
// order played, a line per kind (symbols, grid, time limit) in a colour that
// is the same for every child; a series left half-way is counted, not drawn.
void ParentsWindowTest::pointsOfEverySeries()
{
    Rig rig;
    QVERIFY(rig.choose("Anna"));
    auto* view = rig.get<PointsChart>("pointsChart");
    QList<QLineSeries*> lines = rig.lines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first()->name(), QStringLiteral("cijfers, 25 vakjes, 7 s"));
    // Anna's series k is right up to 3 + k: 6/10 timed is 12 points, drawn as 6.
    QCOMPARE(pointsOf(lines.first()), QList<QPointF>({{1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 6}, {6, 7}, {7, 8}, {8, 8}}));
    QVERIFY(view->chart()->title().isEmpty());
    auto* right = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).first());
    QCOMPARE(right->min(), 0.0);
    QCOMPARE(right->max(), 10.0);
    auto* days = qobject_cast<QCategoryAxis*>(view->chart()->axes(Qt::Horizontal).first());
    // The axis runs from half a place before the first series to half a place after the last, here
    // 0.5 to 8.5 for eight series, so the outer points do not lie on the chart's edge.
    QCOMPARE(days->min(), 0.5);
    QCOMPARE(days->max(), 8.5);
    QCOMPARE(days->categoriesLabels().first(), QStringLiteral("5 januari"));
    // A date label belongs to the whole number of its series: 5 January sits at 1, exactly under
    // the first point, and 29 January at 8.
    QCOMPARE(days->endValue("5 januari"), 1.0);
    QCOMPARE(days->endValue("29 januari"), 8.0);

    QVERIFY(rig.choose("Chlo\u00eb"));
    lines = rig.lines();
    QCOMPARE(lines.size(), 2);
    // Lines come in the order in which their kinds were first played. The two kinds share one
    // numbering along the axis, so digits hold places 1, 3, 5 and so on, and letters the places
    // between.
    QCOMPARE(lines.at(0)->name(), QStringLiteral("cijfers, 25 vakjes, zonder tijd"));  // played first
    QCOMPARE(lines.at(1)->name(), QStringLiteral("letters, 25 vakjes, 7 s"));
    QCOMPARE(pointsOf(lines.at(0)), QList<QPointF>({{1, 2}, {3, 3}, {5, 4}, {7, 5}, {9, 6}, {11, 6}}));
    QCOMPARE(pointsOf(lines.at(1)), QList<QPointF>({{2, 2}, {4, 3}, {6, 4}, {8, 5}, {10, 6}}));  // not the 12th
    QCOMPARE(view->chart()->title(), QStringLiteral("1 reeks niet afgemaakt: niet getekend"));
    // Twelve series, although the twelfth is not drawn: it keeps its place on the axis, which
    // therefore ends at 12.5.
    QCOMPARE(qobject_cast<QCategoryAxis*>(view->chart()->axes(Qt::Horizontal).first())->max(), 12.5);

    // The tooltip of a point: its date and time, kind and score.
    Q_EMIT lines.at(1)->hovered(QPointF(2, 2), true);
    QCOMPARE(QToolTip::text(),
             QStringLiteral("Reeks 2, woensdag 7 januari 2026 om 16:01\nletters, 25 vakjes, 7 s\n2 van 10 juist (4 punten)"));
    Q_EMIT lines.at(1)->hovered(QPointF(2, 2), false);
    // Series 12 has no point to hover over, so its text is asked for directly. The numbering
    // starts at 1, as on the axis.
    QCOMPARE(view->pointText(12),
             QStringLiteral("Reeks 12, vrijdag 30 januari 2026 om 16:11\nletters, 25 vakjes, 7 s\nniet afgemaakt: 3 van 5 juist"));
}

// A kind has one colour, whichever child played it; kinds differ.
void ParentsWindowTest::oneColourPerKind()
{
    Rig rig;
    // Gathers the colours over the three children. A kind met a second time must bring the colour
    // already stored under its name.
    QMap<QString, QColor> colours;
    for (const QString child : {"Anna", "Bram", "Chlo\u00eb"}) {
        QVERIFY(rig.choose(child));
        for (const QLineSeries* line : rig.lines()) {
            QVERIFY2(!colours.contains(line->name()) || colours.value(line->name()) == line->color(),
                     qPrintable(line->name()));
            colours.insert(line->name(), line->color());
            QCOMPARE(line->pen().color(), line->color());
        }
    }
    QCOMPARE(colours.size(), 4);
    // A set drops duplicates, so it holds four values only when the four colours differ.
    QCOMPARE(QSet<QRgb>({colours.value("cijfers, 25 vakjes, 7 s").rgb(), colours.value("letters, 50 vakjes, zonder tijd").rgb(),
                         colours.value("cijfers, 25 vakjes, zonder tijd").rgb(), colours.value("letters, 25 vakjes, 7 s").rgb()})
                 .size(),
             4);
    // This SeriesPoints names no child, only the time limit; its other fields keep their defaults,
    // which stand for digits and 25 cells. Getting the same colour as Anna's line shows that the
    // colour follows from the kind alone.
    SeriesPoints annas;
    annas.timeLimit = 7;
    QCOMPARE(colours.value("cijfers, 25 vakjes, 7 s"), PointsChart::kindColour(annas));
}

void ParentsWindowTest::barsOfHowOftenRight_data()
{
    QTest::addColumn<QString>("child");
    // The shares are rounded to whole per cents: 5 of 16 is 31.25 and becomes 31, 7 of 16 is 43.75
    // and becomes 44, and 17 of 18 and 16 of 17 both become 94.
    QTest::addColumn<QList<qreal>>("digits");  // per cent right for 1-3, 4-6, 7-9, 10+
    QTest::addColumn<QList<qreal>>("letters");
    QTest::addColumn<QStringList>("labels");   // over the bars, digits first; none for a kind not played
    QTest::addColumn<QStringList>("groups");   // the group names with the trend of each kind played
    QTest::addColumn<QString>("spoken");
    const QString up = QStringLiteral("\u2191"), same = QStringLiteral("\u2192");
    // The upward arrow marks a group where the child improved, the level one a group without a
    // difference, whether right throughout or wrong throughout. Anna's 4-6 rises from 6 of 12 to
    // 12 of 12; her 1-3 is 24 of 24 and stays level.
    QTest::newRow("Anna: big counts are the hard part, and she gets better at them")
        << "Anna" << QList<qreal>{100, 75, 31, 0} << QList<qreal>{0, 0, 0, 0}
        << QStringList{"24 van 24", "18 van 24", "5 van 16", "0 van 16"}
        << QStringList{"1-3<br>cijfers " + same, "4-6<br>cijfers " + up, "7-9<br>cijfers " + up,
                       "10 of meer<br>cijfers " + same}
        << "cijfers 4-6: 18 van 24 juist, 75 %, beter (eerst 6 van 12, daarna 12 van 12)";
    // Bram played no digits: that bar set is still present with four zeros, but has no labels and
    // no trend. His group totals 12, 12, 8 and 8 make up his 40 exercises.
    QTest::newRow("Bram: letters only") << "Bram" << QList<qreal>{0, 0, 0, 0} << QList<qreal>{100, 100, 0, 0}
                                        << QStringList{"12 van 12", "12 van 12", "0 van 8", "0 van 8"}
                                        << QStringList{"1-3<br>letters " + same, "4-6<br>letters " + same,
                                                       "7-9<br>letters " + same, "10 of meer<br>letters " + same}
                                        << "cijfers 1-3: geen oefeningen";
    // Her labels are the four digit groups first and then the four letter groups. The totals tie
    // in with the fixture: 18, 18, 12 and 12 make 60, six full series, and 17, 16, 11 and 11 make
    // 55, five full series and one of five exercises.
    QTest::newRow("Chlo\u00eb: both") << "Chlo\u00eb" << QList<qreal>{94, 50, 0, 0} << QList<qreal>{94, 44, 0, 0}
                                      << QStringList{"17 van 18", "9 van 18", "0 van 12", "0 van 12",
                                                     "16 van 17", "7 van 16", "0 van 11", "0 van 11"}
                                      << QStringList{"1-3<br>cijfers " + up + "<br>letters " + up,
                                                     "4-6<br>cijfers " + up + "<br>letters " + up,
                                                     "7-9<br>cijfers " + same + "<br>letters " + same,
                                                     "10 of meer<br>cijfers " + same + "<br>letters " + same}
                                      << "letters 4-6: 7 van 16 juist";
}

// Each bar says how many exercises it rests on, above its end and inside the
// chart (readable at 100 %), and each group whether the child got better.
void ParentsWindowTest::barsOfHowOftenRight()
{
    QFETCH(QString, child);
    QFETCH(QList<qreal>, digits);
    QFETCH(QList<qreal>, letters);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, groups);
    QFETCH(QString, spoken);
    Rig rig;
    QVERIFY(rig.choose(child));
    // The tab is opened before anything is measured, since the places of the labels further down
    // have to be those of a chart on screen.
    QVERIFY(rig.openTab("Juist per aantal"));
    const QList<QBarSet*> sets = rig.bars();
    QCOMPARE(sets.size(), 2);
    QCOMPARE(sets.at(0)->label(), QStringLiteral("cijfers"));
    QCOMPARE(sets.at(1)->label(), QStringLiteral("letters"));
    QList<qreal> gotDigits, gotLetters;
    for (int g = 0; g < 4; ++g) {
        gotDigits << sets.at(0)->at(g);
        gotLetters << sets.at(1)->at(g);
    }
    QCOMPARE(gotDigits, digits);
    QCOMPARE(gotLetters, letters);
    auto* view = rig.get<RightRateChart>("rightRateChart");
    QVERIFY2(view->accessibleDescription().contains(spoken), qPrintable(view->accessibleDescription()));
    QCOMPARE(qobject_cast<QBarCategoryAxis*>(view->chart()->axes(Qt::Horizontal).first())->categories(), groups);

    QStringList got;
    QList<QRectF> places;
    // The chart's rectangle is brought into scene coordinates because the labels' rectangles are
    // taken there too; compared in the chart's own coordinates they would not match.
    const QRectF chartArea = view->chart()->mapRectToScene(view->chart()->rect());
    for (const QGraphicsSimpleTextItem* label : view->barLabels()) {
        // A label may be broken over two lines to fit its bar. The break is turned into a space,
        // so the expected texts hold whichever way it is drawn.
        got << label->text().replace('\n', ' ');
        const QRectF place = label->sceneBoundingRect();
        QVERIFY2(chartArea.contains(place), qPrintable(label->text()));
        // Each label is held against those placed before it, which compares every pair once.
        for (const QRectF& other : places)
            QVERIFY2(!other.intersects(place), qPrintable(label->text()));
        places << place;
    }
    QCOMPARE(got, labels);
}

// A group without exercises says so instead of a bar; a group resting on a
// few exercises says how few.
void ParentsWindowTest::barsSayHowFewTheyRestOn()
{
    QTemporaryDir tmp;
    QList<ExerciseRecord> few;
    for (int n = 1; n <= 3; ++n) {
        ExerciseRecord e;
        e.child = QStringLiteral("Daan");
        e.series = QStringLiteral("daan-01");
        e.number = n;
        e.playedAt = QDateTime(QDate(2026, 1, 5), QTime(15, 0, n), Qt::UTC);
        e.symbol = QStringLiteral("3");
        // Two exercises show 2 signs and the third shows 5, and all three are answered with 2.
        // That gives 2 of 2 right in the group 1-3, 0 of 1 in the group 4-6 and nothing in the
        // other two.
        e.trueCount = n == 3 ? 5 : 2;
        e.answer = QStringLiteral("2");
        e.right = n < 3;
        e.points = e.right ? 1 : 0;
        few << e;
    }
    QVERIFY(HistoryFixture::write(tmp.filePath("few.sqlite"), few));
    Rig rig(true, tmp.filePath("few.sqlite"));
    QVERIFY(rig.openTab("Juist per aantal"));
    QStringList got;
    for (const QGraphicsSimpleTextItem* label : rig.get<RightRateChart>("rightRateChart")->barLabels())
        got << label->text().replace('\n', ' ');
    // The first wrong group and the empty ones would both be a bar of height 0; the label is what
    // separates "0 van 1" from "geen".
    QCOMPARE(got, QStringList({"2 van 2", "0 van 1", "geen", "geen"}));
    QCOMPARE(rig.bars().at(0)->at(2), 0.0);
    // One series: too little to say whether she gets better.
    QCOMPARE(qobject_cast<QBarCategoryAxis*>(
                 rig.get<RightRateChart>("rightRateChart")->chart()->axes(Qt::Horizontal).first())->categories(),
             QStringList({"1-3", "4-6", "7-9", "10 of meer"}));
    QVERIFY(rig.get<RightRateChart>("rightRateChart")->chart()->title().isEmpty());
}

// "de laatste week" on Friday 30 January at 18:00: both charts, the facts
// and the export hold Chlo\u00eb's last three series, numbered from 1.
void ParentsWindowTest::periodForChartsAndExport()
{
    Rig rig;
    // The clock is fixed because the period is counted back from now; with the real date the
    // fixture's January would drop out of "de laatste week".
    rig.window->setClock([] { return QDateTime(QDate(2026, 1, 30), QTime(17, 0), Qt::UTC); });
    QCOMPARE(rig.window->chosenChild(), QStringLiteral("Chlo\u00eb"));
    auto* period = rig.get<QComboBox>("period");
    QCOMPARE(period->currentText(), QStringLiteral("alles"));
    // A widget gets the keyboard focus only in the active window, so the window is made active
    // before setFocus.
    QApplication::setActiveWindow(rig.window.get());
    period->setFocus();
    QTest::keyClick(period, Qt::Key_Down);
    QCOMPARE(period->currentText(), QStringLiteral("de laatste maand"));
    // A month back from 30 January still covers the fixture, so the count is the full one of 12
    // series and 115 exercises. Only the first line of the label is compared; the median is on the
    // next.
    QCOMPARE(rig.get<QLabel>("childFacts")->text().section('\n', 0, 0), QStringLiteral("12 reeksen, 115 oefeningen."));
    QTest::keyClick(period, Qt::Key_Down);
    QCOMPARE(period->currentText(), QStringLiteral("de laatste week"));
    // Exactly seven days before the clock, to the hour, and not the start of a day.
    QCOMPARE(rig.window->periodStart(), QDateTime(QDate(2026, 1, 23), QTime(17, 0), Qt::UTC));

    // Monday 26 (letters), Wednesday 28 (digits), Friday 30 (letters, half-way).
    QCOMPARE(rig.get<QLabel>("childFacts")->text().section('\n', 0, 0), QStringLiteral("3 reeksen, 25 oefeningen."));
    const QList<QLineSeries*> lines = rig.lines();
    QCOMPARE(lines.size(), 2);
    // Inside a shorter period the numbering and the order of the lines begin afresh: the letters
    // series of 26 January is now number 1, so letters come first here although digits do over the
    // whole history.
    QCOMPARE(lines.at(0)->name(), QStringLiteral("letters, 25 vakjes, 7 s"));
    QCOMPARE(pointsOf(lines.at(0)), QList<QPointF>({{1, 6}}));
    QCOMPARE(pointsOf(lines.at(1)), QList<QPointF>({{2, 6}}));
    QCOMPARE(rig.get<PointsChart>("pointsChart")->chart()->title(),
             QStringLiteral("1 reeks niet afgemaakt: niet getekend"));
    QStringList bars;
    for (const QGraphicsSimpleTextItem* label : rig.get<RightRateChart>("rightRateChart")->barLabels())
        bars << label->text().replace('\n', ' ');
    // One digits series of ten splits into 3, 3, 2 and 2, and the letters series of ten and of
    // five into 5, 4, 3 and 3: together the 25 exercises named in the facts.
    QCOMPARE(bars, QStringList({"3 van 3", "3 van 3", "0 van 2", "0 van 2", "5 van 5", "4 van 4", "0 van 3",
                                "0 van 3"}));

    rig.files.answer = rig.tmp.filePath("week.csv");
    QVERIFY(rig.click("exportChild"));
    QCOMPARE(rig.files.asked, QStringList({"Chlo\u00eb exporteren (de laatste week) | kwolte-Chlo\u00eb.csv"}));
    const QList<QByteArray> lines2 = bytesOf(rig.files.answer).split('\n');
    // A header, 25 exercises, and one empty piece after the final line end, since split also
    // returns what follows the last separator.
    QCOMPARE(lines2.size(), 1 + 25 + 1);
    QVERIFY(lines2.at(1).startsWith("Chlo\xC3\xAB;2026-01-26 16:09:00;UTC+01:00;1;1;letters;"));
    // The export numbers the series within the period as well: the last row is exercise 5 of
    // series 3, not of series 12.
    QVERIFY(lines2.at(25).startsWith("Chlo\xC3\xAB;2026-01-30 16:12:20;UTC+01:00;3;5;letters;"));

    // Nothing in the period: said, not drawn as a poor child.
    rig.window->setClock([] { return QDateTime(QDate(2026, 12, 18), QTime(3, 0), Qt::UTC); });
    // Read directly after setClock with no waiting in between, so the window has to apply a new
    // clock before that call returns.
    QCOMPARE(rig.get<QLabel>("childFacts")->text(), QStringLiteral("Niets gespeeld in deze periode."));
    QVERIFY(rig.lines().isEmpty());
}

void ParentsWindowTest::medianAndLastSeries()
{
    Rig rig;
    QVERIFY(rig.choose("Bram"));
    QCOMPARE(rig.get<QLabel>("childFacts")->text(), QStringLiteral("4 reeksen, 40 oefeningen.\nMediaan antwoordtijd: 3,7 s"));
    QVERIFY(rig.choose("Anna"));
    QCOMPARE(rig.get<QLabel>("childFacts")->text(), QStringLiteral("8 reeksen, 80 oefeningen.\nMediaan antwoordtijd: 3,1 s"));
    QVERIFY(rig.openTab("Laatste reeks"));
    // The points follow from the score: with a time limit a right answer is worth two, so 8 right
    // gives 16.
    QCOMPARE(rig.get<QLabel>("lastSeriesCaption")->text(),
             QStringLiteral("Gespeeld op 29 januari 2026 om 16:07, 25 vakjes, 7 seconden per oefening: 8 van 10 juist, "
                            "16 punten."));
    auto* table = rig.get<QTableWidget>("lastSeriesTable");
    QCOMPARE(table->rowCount(), 10);
    QStringList fourth;
    for (int c = 0; c < table->columnCount(); ++c)
        fourth << table->item(3, c)->text();
    // Row 4 is an exercise without an answer: the sign 2 stood there 11 times, the answer reads
    // "(geen)", and it counts as not right with 0 points.
    QCOMPARE(fourth, QStringList({"4", "cijfer", "2", "11", "(geen)", "nee", "0", "5,9 s"}));

    QVERIFY(rig.choose("Chlo\u00eb"));
    // The table is refilled when another child is chosen, also while its tab is open. Chloë's last
    // series stopped half-way, so it shrinks from ten rows to five.
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(table->item(4, 1)->text(), QStringLiteral("letter"));
}

void ParentsWindowTest::exportOneChild()
{
    Rig rig;
    QVERIFY(rig.choose("Anna"));
    rig.files.answer = rig.tmp.filePath("anna.csv");
    QVERIFY(rig.click("exportChild"));
    QCOMPARE(rig.files.asked, QStringList({"Anna exporteren | kwolte-Anna.csv"}));
    const QByteArray csv = bytesOf(rig.files.answer);
    // The export starts with the UTF-8 byte order mark, by which a spreadsheet recognises the
    // encoding, then the header. The first row reads as exercise 1 of series 1: the sign 1 shown 2
    // times, answered 2, right, 2 points, 2300 ms.
    QVERIFY(csv.startsWith("\xEF\xBB\xBFnaam;tijdstip;utc;reeks;oefening;soort;vakjes;tijdslimiet_s;teken;aantal;"
                           "antwoord;juist;punten;bedenktijd_ms\r\n"
                           "Anna;2026-01-05 16:00:00;UTC+01:00;1;1;cijfers;25;7;1;2;2;ja;2;2300\r\n"));
    QVERIFY(csv.endsWith("\r\nAnna;2026-01-29 16:10:00;UTC+01:00;8;10;cijfers;25;7;8;4;4;ja;2;3100\r\n"));
    // One header and 80 exercises make 81 lines. As many line feeds as CR LF pairs means that no
    // line ends in a bare line feed.
    QCOMPARE(csv.count("\r\n"), 81);
    QCOMPARE(csv.count('\n'), 81);
    QVERIFY(rig.get<QLabel>("status")->text().startsWith("Bewaard: "));
}

void ParentsWindowTest::exportEveryone()
{
    Rig rig;
    rig.files.answer = rig.tmp.filePath("alle.csv");
    QVERIFY(rig.click("exportAll"));
    QCOMPARE(rig.files.asked, QStringList({"Alles exporteren | kwolte-alle-kinderen.csv"}));
    const QByteArray csv = bytesOf(rig.files.answer);
    QCOMPARE(csv.count("\r\n"), 1 + 80 + 40 + 115);
    // The line end before the name ties the match to the start of a row. The header's own line end
    // precedes the first row, so that one is counted too.
    QCOMPARE(csv.count("\r\nAnna;"), 80);
    QCOMPARE(csv.count("\r\nBram;"), 40);
    QCOMPARE(csv.count("\r\nChlo\xC3\xAB;"), 115);  // UTF-8
    QVERIFY(csv.contains("\r\nBram;2026-01-07 16:00:00;UTC+01:00;1;1;letters;50;0;a;2;2;ja;2;2300\r\n"));
}

// What LibreOffice Calc makes of an export: the cells of the first rows as
// value type and value, from the flat OpenDocument file it converts it to.
// Empty when it cannot convert; `why` says what went wrong.
QList<QStringList> cellsAsCalcReadsThem(const QString& csv, const QString& folder, QString* why)
{
    QString office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty())
        office = QStandardPaths::findExecutable("libreoffice");
    QProcess calc;
    // LibreOffice gets a profile of its own inside the given folder, so a copy already running, or
    // the settings of whoever runs the tests, does not influence the conversion.
    calc.setProgram(office);
    // Separator ;, text in ", UTF-8, from line 1, standard column types,
    // English (USA), quoted fields as text, special numbers (dates) detected.
    calc.setArguments({"-env:UserInstallation=" + QUrl::fromLocalFile(folder + "/profile").toString(), "--headless",
                       "--infilter=CSV:59,34,76,1,,1033,false,true", "--convert-to", "fods", "--outdir", folder, csv});
    calc.start();
    const bool ended = calc.waitForFinished(120000);
    if (!ended) {
        // After the kill the process is waited for again, so that it is gone before the QProcess
        // is destroyed.
        calc.kill();
        calc.waitForFinished();
        *why = "LibreOffice did not end within two minutes";
        return {};
    }
    QFile flat(folder + "/" + QFileInfo(csv).completeBaseName() + ".fods");
    if (calc.exitCode() != 0 || !flat.open(QIODevice::ReadOnly)) {
        *why = "LibreOffice made no file: " + QString::fromLocal8Bit(calc.readAllStandardError());
        return {};
    }
    QList<QStringList> rows;
    QXmlStreamReader xml(&flat);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("table-row")) {
            // Twelve rows are enough: the header, the ten exercises of series 1 and the first one
            // of series 2.
            if (rows.size() == 12)
                break;
            rows.append(QStringList());
        } else if (xml.isStartElement() && xml.name() == QLatin1String("table-cell") && !rows.isEmpty()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QString type = a.value("office:value-type").toString();
            // For dates and numbers the typed value is in an attribute, free of how the cell is
            // formatted; other cells are read from their text. readElementText moves the reader
            // past the end of the cell, so the attributes are taken first.
            QString value = type == "date" ? a.value("office:date-value").toString()
                            : type == "float" ? a.value("office:value").toString()
                                              : xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            // Equal neighbouring cells are stored once with a repeat count. Without that attribute
            // toInt gives 0, which becomes 1. The empty rest of a row can carry a count in the
            // thousands, so at most 20 cells are added for it.
            const int repeated = std::max(1, a.value("table:number-columns-repeated").toInt());
            for (int i = 0; i < std::min(repeated, 20); ++i)
                rows.last() << (type.isEmpty() ? QString() : type + ":" + value);
        }
    }
    return rows;
}

// Exported, then opened by LibreOffice Calc where it is installed: the time
// is a date and time a parent can sort and filter by, the series a number.
void ParentsWindowTest::exportReadAsDatesByASpreadsheet()
{
    if (QStandardPaths::findExecutable("soffice").isEmpty() && QStandardPaths::findExecutable("libreoffice").isEmpty())
        QSKIP("LibreOffice (soffice) is not installed: the export is not opened in a real spreadsheet here");
    Rig rig;
    QVERIFY(rig.choose("Anna"));
    rig.files.answer = rig.tmp.filePath("anna.csv");
    QVERIFY(rig.click("exportChild"));
    QString why;
    const QList<QStringList> rows = cellsAsCalcReadsThem(rig.files.answer, rig.tmp.path(), &why);
    // An empty result fails here with the reason in why, before the rows are indexed.
    QVERIFY2(rows.size() == 12, qPrintable(why));
    QCOMPARE(rows.at(0).mid(0, 4), QStringList({"string:naam", "string:tijdstip", "string:utc", "string:reeks"}));
    QCOMPARE(rows.at(1).mid(0, 5), QStringList({"string:Anna", "date:2026-01-05T16:00:00", "string:UTC+01:00",
                                                "float:1", "float:1"}));
    // Row 11 is the first exercise of Anna's second series: the date moves on to 8 January and the
    // series number to 2, still as a date and a number and not as text.
    QCOMPARE(rows.at(11).mid(0, 4), QStringList({"string:Anna", "date:2026-01-08T16:01:00", "string:UTC+01:00",
                                                 "float:2"}));
}

void ParentsWindowTest::exportCancelled()
{
    Rig rig;
    // The chooser's answer is left unset, so the window is told that no file was chosen. It must
    // have asked once, written nothing and left the status line empty.
    QVERIFY(rig.click("exportChild"));
    QCOMPARE(rig.files.asked.size(), 1);
    QVERIFY(QDir(rig.tmp.path()).entryList({"*.csv"}).isEmpty());
    QVERIFY(rig.get<QLabel>("status")->text().isEmpty());
}

void ParentsWindowTest::removeAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no: nothing changes") << false;
    QTest::newRow("yes: gone from the file") << true;
}

void ParentsWindowTest::removeAsksFirst()
{
    QFETCH(bool, yes);
    Rig rig;
    QVERIFY(rig.choose("Anna"));
    // Queued beforehand because the box is opened and answered within the click.
    rig.dialogs.answerNext(yes ? BoxAnswer::Yes : BoxAnswer::No);
    QVERIFY(rig.click("removeChild"));
    QCOMPARE(rig.dialogs.boxes().size(), 1);
    QCOMPARE(rig.dialogs.boxes().first().title, QStringLiteral("Geschiedenis wissen"));
    // A reflex Enter keeps the history: "Nee" is the default, with a warning.
    QCOMPARE(rig.dialogs.boxes().first().buttons, BoxButtons::YesNoDefaultNo);
    QCOMPARE(rig.dialogs.boxes().first().icon, BoxIcon::Exclamation);
    QCOMPARE(rig.dialogs.boxes().first().text,
             QStringLiteral("Alles wat Anna speelde, wissen?\n\nWeg zijn dan: 8 reeksen met samen 80 oefeningen van "
                            "Anna, uit de speelgeschiedenis, de grafieken en elke latere export. Dit kan niet ongedaan "
                            "gemaakt worden. De top 10 blijft zoals hij is."));

    // As another program finds the file.
    HistoryDatabase after(rig.historyFile);
    QStringList names;
    for (const HistoryReader::Child& c : HistoryReader(after).children())
        names << c.name;
    // Searches the raw bytes, since a deleted row can live on in a database's free pages and in
    // the write-ahead log after queries no longer find it. If there is no log file, bytesOf puts
    // "<missing>" in its place, which does not contain the name.
    const QByteArray files = bytesOf(rig.historyFile) + bytesOf(rig.historyFile + "-wal");
    if (yes) {
        QCOMPARE(names, QStringList({"Bram", "Chlo\u00eb"}));
        QVERIFY(!files.contains("Anna"));
        QCOMPARE(rig.get<QListWidget>("children")->count(), 2);
        // With Anna gone the choice goes to Chloë, who played last, and not to Bram, the first in
        // the list.
        QCOMPARE(rig.window->chosenChild(), QStringLiteral("Chlo\u00eb"));
        QVERIFY(bytesOf(rig.topTen.activeFile()).startsWith("\"Anna\",16,1\r\n"));  // the top ten stays
    } else {
        QCOMPARE(names, QStringList({"Anna", "Bram", "Chlo\u00eb"}));
        QCOMPARE(rig.window->chosenChild(), QStringLiteral("Anna"));
    }
}

void ParentsWindowTest::emptyTopTenAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no: the file stays") << false;
    QTest::newRow("yes: ten empty lines") << true;
}

void ParentsWindowTest::emptyTopTenAsksFirst()
{
    QFETCH(bool, yes);
    Rig rig;
    const QString file = rig.topTen.activeFile();
    QCOMPARE(file, rig.tmp.filePath("Data/scores1.dat"));
    const QByteArray before = bytesOf(file);
    rig.dialogs.answerNext(yes ? BoxAnswer::Yes : BoxAnswer::No);
    QVERIFY(rig.click("emptyTopTen"));
    QCOMPARE(rig.dialogs.titles(), QStringList({"Top 10 leegmaken"}));
    QCOMPARE(rig.dialogs.boxes().first().buttons, BoxButtons::YesNoDefaultNo);
    QCOMPARE(rig.dialogs.boxes().first().icon, BoxIcon::Exclamation);
    QVERIFY(rig.dialogs.boxes().first().text.contains("Alle tien namen en hun scores verdwijnen"));
    // An emptied top ten is still a full file: ten lines, each with an empty name and two zeros.
    QByteArray empty;
    for (int i = 0; i < 10; ++i)
        empty += "\"\",0,0\r\n";
    QCOMPARE(bytesOf(file), yes ? empty : before);
    // Written whole, the way the game writes it: nothing left beside it.
    for (const QString& e : QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(!AtomicSave::isLeftover(e, "scores1.dat"), qPrintable(e));
    QCOMPARE(HistoryReader(rig.history).children().size(), 3);  // the history stays
}

// A game holds the top ten's lock (it is saving): the parent is told, the
// file stays.
void ParentsWindowTest::emptyTopTenWaitsForAGameSaving()
{
    Rig rig;
    const QString file = rig.topTen.activeFile();
    const QByteArray before = bytesOf(file);
    // Taken by the test itself and held until the end of the function, so the lock is still in
    // place when the window tries to empty the list.
    const FileLock game(rig.topTen.lockFile(), 0);
    QCOMPARE(game.state(), FileLock::State::Held);
    rig.dialogs.answerNext(BoxAnswer::Yes);
    QVERIFY(rig.click("emptyTopTen"));
    // Two boxes with the same title: the question, answered with yes, and then the message that it
    // could not be done.
    QCOMPARE(rig.dialogs.titles(), QStringList({"Top 10 leegmaken", "Top 10 leegmaken"}));
    QCOMPARE(rig.dialogs.boxes().last().icon, BoxIcon::Exclamation);
    QVERIFY(rig.dialogs.boxes().last().text.startsWith("Een spel bewaart net de top 10."));
    QCOMPARE(bytesOf(file), before);
}

// Chosen in the window, kept in the file, and a game started afterwards
// begins that way.
void ParentsWindowTest::startSettingsWrittenThenReadByAStartedGame()
{
    Rig rig;
    QVERIFY(rig.openTab("Bij het starten"));
    // Starting from the defaults, each click changes one setting. The sounds and the music are on
    // by default, so clicking those two boxes turns them off.
    for (const char* name : {"startUntimed", "startCells50", "startLetters", "startSounds", "startMusic", "startPadOff"})
        QVERIFY2(rig.click(name), name);
    QVERIFY(rig.get<QLabel>("startStatus")->text().startsWith("Bewaard in "));
    StartSettings wanted;
    wanted.game = {Symbols::Letters, true, false, false};
    wanted.music = false;
    wanted.pad = PadChoice::Off;
    QVERIFY(StartSettings::read(rig.settingsFile) == wanted);
    QVERIFY(bytesOf(rig.settingsFile).contains("[start]"));

    // From here a whole game is started in a folder of its own. The settings file is the one thing
    // it takes over from the window.
    AppFolder folder;
    RecordingDialogs dialogs;
    FakeDesktop desktop;
    ClockRandom random;
    RecordingSounds sounds;
    RecordingSpeaker speaker;
    RecordingHistory history;
    QStringList music;
    // Writes down what the game asks of its music player. The log is a reference to the list
    // music, declared earlier in this function, so it outlives the program and its players.
    struct Player final : MediaPlayer {
        explicit Player(QStringList& log) : m_log(log) {}
        void setFileName(const QString& path) override { m_log << "file " + QFileInfo(path).fileName(); }
        void play() override { m_log << "play"; }
        void stop() override { m_log << "stop"; }
        int playState() override { return Stopped; }
        void setPlayCount(int) override {}
        QStringList& m_log;
    };
    Program program(ProgramServices{folder.paths(), dialogs, desktop, random, sounds, speaker,
                                    [&] { return std::make_unique<Player>(music); }, MakerAddresses{},
                                    folder.path("user"), history, StartSettings::read(rig.settingsFile)});
    program.start();
    // The name is queued before startUp, which runs straight through and has no parent at the
    // keyboard to wait for.
    dialogs.typeNext("Lot");
    program.startUp();
    MainWindow* main = program.main().window();
    for (const char* option : {"opt2", "opt4", "opt6"})
        QVERIFY2(main->control<QRadioButton>(option)->isChecked(), option);
    QVERIFY(!main->control<QCheckBox>("chkGeluid")->isChecked());
    QVERIFY(!music.contains("play"));
    QCOMPARE(main->numberPad().choice(), PadChoice::Off);
    QVERIFY(clickNamed(main, "cmdStarten"));
    // The checked buttons show that the settings reached the screen; 50 cells in a started series
    // show that they reached the game itself.
    QCOMPARE(main->series().cellCount(), 50);
}

void ParentsWindowTest::startSettingsBackToTheDefaults()
{
    Rig rig;
    QVERIFY(rig.openTab("Bij het starten"));
    QVERIFY(rig.click("startLetters"));
    QVERIFY(rig.click("startVoice"));
    QVERIFY(rig.click("startPadOn"));
    // Makes sure that the file really differs first; otherwise the comparison after
    // "startDefaults" would hold without the button doing anything.
    QVERIFY(!(StartSettings::read(rig.settingsFile) == StartSettings()));
    QVERIFY(rig.click("startDefaults"));
    QVERIFY(StartSettings::read(rig.settingsFile) == StartSettings());
    QVERIFY(rig.get<QRadioButton>("startDigits")->isChecked());
    QVERIFY(rig.get<QCheckBox>("startVoice")->isChecked());
    QVERIFY(rig.get<QRadioButton>("startPadAuto")->isChecked());
}

// One control at a time, from the defaults: the file changes in that one
// setting and no other, so two controls wired to each other's setting (the
// music written from the sounds box) fail here.
void ParentsWindowTest::eachStartSettingHasItsOwnControl_data()
{
    QTest::addColumn<QString>("control");
    // These names are the keys of the list in the test below. A new start setting needs a row here
    // and an entry there, or a mix-up with it goes unnoticed.
    QTest::addColumn<QString>("setting");
    QTest::newRow("zonder tijdslimiet") << "startUntimed" << "timed";
    QTest::newRow("50 vakjes") << "startCells50" << "cells50";
    QTest::newRow("letters") << "startLetters" << "symbols";
    QTest::newRow("geluiden") << "startSounds" << "sounds";
    QTest::newRow("muziek") << "startMusic" << "music";
    QTest::newRow("voorlezen") << "startVoice" << "voice";
    QTest::newRow("cijfertoetsen nooit") << "startPadOff" << "padOff";
    QTest::newRow("cijfertoetsen altijd") << "startPadOn" << "padOn";
}

void ParentsWindowTest::eachStartSettingHasItsOwnControl()
{
    QFETCH(QString, control);
    QFETCH(QString, setting);
    Rig rig;
    QVERIFY(rig.openTab("Bij het starten"));
    QVERIFY2(rig.click(control.toLatin1().constData()), qPrintable(control));
    const StartSettings d;
    const StartSettings read = StartSettings::read(rig.settingsFile);
    // Each entry says whether one setting moved away from its default. The number pad has one
    // setting with three values, so "never" and "always" each get an entry of their own and
    // choosing one must not report the other.
    const QList<std::pair<QString, bool>> changed = {
        {"timed", read.game.timed != d.game.timed},       {"cells50", read.game.cells50 != d.game.cells50},
        {"symbols", read.game.symbols != d.game.symbols}, {"sounds", read.game.sounds != d.game.sounds},
        {"music", read.music != d.music},                 {"voice", read.voice != d.voice},
        {"padOff", read.pad == PadChoice::Off},           {"padOn", read.pad == PadChoice::On}};
    // The entry named by the row must have changed and the rest must not; one comparison covers
    // both directions.
    for (const auto& [name, differs] : changed)
        QVERIFY2(differs == (name == setting), qPrintable(name + (differs ? " changed" : " did not change")));
}

// The school's class stays in the file whatever the parent changes, "Standaard" too.
void ParentsWindowTest::aStartSettingKeepsTheClass()
{
    Rig rig;
    StartSettings school;
    school.classService = QStringLiteral("klas-1a");
    school.className = QStringLiteral("1A");
    QVERIFY(school.write(rig.settingsFile));
    // The first window was opened before the class was in the file. It is closed and a new one is
    // opened, so that the clicks below come from a window that started with the class present.
    rig.window.reset();
    rig.open();
    QVERIFY(rig.openTab("Bij het starten"));
    QVERIFY(rig.click("startLetters"));
    StartSettings read = StartSettings::read(rig.settingsFile);
    QCOMPARE(read.game.symbols, Symbols::Letters);
    QCOMPARE(read.classService, QStringLiteral("klas-1a"));
    QCOMPARE(read.className, QStringLiteral("1A"));
    QVERIFY(rig.click("startDefaults"));
    read = StartSettings::read(rig.settingsFile);
    QCOMPARE(read.game.symbols, Symbols::Digits);
    // Going back to the defaults resets the game's settings to digits, but the class is not one of
    // the things it resets.
    QVERIFY(read.inAClass());
}

// Every control can be reached with Tab and has a name a screen reader says;
// the tabs answer their letters; Escape closes.
void ParentsWindowTest::usableByKeyboardWithNames()
{
    Rig rig;
    QApplication::setActiveWindow(rig.window.get());
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    const char* const controls[] = {"children", "pointsChart", "exportChild", "exportAll", "removeChild",
                                    "emptyTopTen", "close"};
    QList<QWidget*> chain;
    // The focus chain is a ring, so the walk ends when it is back at the window. Controls on
    // hidden tabs are left out, which is why the start settings are checked separately after their
    // tab is opened.
    for (QWidget* w = rig.window->nextInFocusChain(); w != rig.window.get(); w = w->nextInFocusChain())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    for (const char* name : controls) {
        QWidget* w = rig.get(name);
        QVERIFY2(w && chain.contains(w), name);
        QVERIFY2(!w->accessibleName().isEmpty(), name);
    }
    QVERIFY(rig.openTab("Bij het starten"));
    for (const char* name : {"startTimed", "startUntimed", "startCells25", "startCells50", "startDigits",
                             "startLetters", "startSounds", "startMusic", "startVoice", "startPadAuto",
                             "startPadOn", "startPadOff", "startDefaults"})
        QVERIFY2(!rig.get(name)->accessibleName().isEmpty(), name);
    QCOMPARE(rig.get("startUntimed")->accessibleName(), QStringLiteral("Tijdslimiet per oefening nee, zonder tijdslimiet"));

    // Sent to the window and not to the tab bar, so the shortcut has to work wherever the focus
    // is.
    QTest::keyClick(rig.window.get(), Qt::Key_J, Qt::AltModifier);
    QCOMPARE(rig.get<QTabWidget>("tabs")->currentIndex(), 1);
    QTest::keyClick(rig.window.get(), Qt::Key_Escape);
    QVERIFY(!rig.window->isVisible());
}

// With the program's own screen-reader interfaces: the window is a window,
// the last series a table whose cells are read.
void ParentsWindowTest::screenReaderSeesTheWindowAndTheTable()
{
    // Comes before the window is built: Qt keeps the accessibility interface it first makes for a
    // widget, and one made earlier would not be replaced.
    installAccessibleControls();
    Rig rig;
    QVERIFY(rig.choose("Anna"));
    // A hidden tab's table has no rows to list: shown, it has.
    QCOMPARE(QAccessible::queryAccessibleInterface(rig.get("lastSeriesTable"))->tableInterface()->rowCount(), 0);
    QVERIFY(rig.openTab("Laatste reeks"));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(rig.window.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Kwolte - Voor de ouders"));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(rig.get("lastSeriesTable"));
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Oefeningen van de laatste reeks"));
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), 10);
    // The same cell as in medianAndLastSeries, row 4 with no answer: a screen reader must say
    // "(geen)" there and not fall silent.
    QCOMPARE(cells->cellAt(3, 4)->text(QAccessible::Name), QStringLiteral("(geen)"));
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(rig.get("pointsChart"));
    QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("Juist per reeks"));
    // The dates and the trend, not only the last score.
    QCOMPARE(chart->text(QAccessible::Description),
             QStringLiteral("cijfers, 25 vakjes, 7 s: 8 reeksen van 5 januari tot 29 januari, eerst 3 van 10 juist, "
                            "laatst 8 van 10 juist, beter geworden"));
}

void ParentsWindowTest::noUnnamedStopsForAScreenReader_data()
{
    QTest::addColumn<QString>("tab");
    QTest::newRow("Juist per reeks") << "Juist per reeks";
    QTest::newRow("Juist per aantal") << "Juist per aantal";
    QTest::newRow("Laatste reeks") << "Laatste reeks";
    QTest::newRow("Bij het starten") << "Bij het starten";
}

// Whatever tab is shown: every item a screen reader can stop on has a name
// (the empty status line and the charts' drawing area are no stops), and
// the rows of the last series are listed only while its tab is shown.
void ParentsWindowTest::noUnnamedStopsForAScreenReader()
{
    QFETCH(QString, tab);
    installAccessibleControls();
    Rig rig;
    QVERIFY(rig.openTab(tab));
    QVERIFY(rig.get<QLabel>("status")->text().isEmpty());
    QVERIFY(!rig.get<QLabel>("status")->isVisible());
    QStringList unnamed;
    int cells = 0;
    // A std::function because the lambda calls itself. The path collects the roles from the window
    // down, so a failure tells where in the tree the nameless item sits.
    std::function<void(QAccessibleInterface*, const QString&)> walk = [&](QAccessibleInterface* item,
                                                                          const QString& path) {
        if (!item || !item->isValid())
            return;
        const QAccessible::State state = item->state();
        const QString here = path + "/" + QString::number(int(item->role()));
        if (item->role() == QAccessible::Cell)
            ++cells;
        // Counts as a stop when it can take the focus and is not hidden. Cells are left out of
        // this check and are only counted, for the comparison at the end.
        if (state.focusable && !state.invisible && item->text(QAccessible::Name).trimmed().isEmpty() &&
            item->role() != QAccessible::Cell)
            unnamed << here + " " + (item->object() ? item->object()->metaObject()->className() : "");
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), here);
    };
    walk(QAccessible::queryAccessibleInterface(rig.window.get()), QString());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join("; ")));
    // Holds in both directions: cells must be found on the tab of the last series and none on the
    // other tabs.
    QCOMPARE(cells > 0, tab == QStringLiteral("Laatste reeks"));
}

// The history cannot be opened: the window says so and the rest still works.
void ParentsWindowTest::historyThatCannotBeOpened()
{
    QTemporaryDir tmp;
    // Makes a folder with the name of the database file. SQLite cannot open a folder as a
    // database, so the opening fails whatever rights the test runs with.
    QVERIFY(QDir().mkpath(tmp.filePath("Data/kwolte.sqlite")));
    const ScoreStore topTen(AppPaths{tmp.path(), tmp.path()}, tmp.filePath("user"));
    RecordingDialogs dialogs;
    FakeFileChooser files;
    // Announced before the window is built. Qt Test also fails the test if the announced warning
    // does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kan niet gebruikt worden"));
    ParentsWindow w(tmp.filePath("Data/kwolte.sqlite"), topTen, tmp.filePath("kwolte.conf"), dialogs, files);
    w.show();
    QTRY_VERIFY(!w.isBusy());
    QVERIFY(w.findChild<QLabel*>("historyNotice")->isVisible());
    QVERIFY(w.findChild<QLabel*>("historyNotice")->text().startsWith("De speelgeschiedenis kan niet geopend worden"));
    QCOMPARE(w.findChild<QListWidget*>("children")->count(), 0);
    // Not "Nog geen oefeningen bewaard.": nothing is known of what was played.
    QCOMPARE(w.findChild<QLabel*>("childFacts")->text(),
             QStringLiteral("De speelgeschiedenis kan niet gelezen worden."));
    QVERIFY(!w.findChild<QPushButton*>("exportAll")->isEnabled());
    QVERIFY(!w.findChild<QPushButton*>("removeChild")->isEnabled());
    // The top ten is a file of its own, so emptying it has to work even though the history is
    // unusable.
    dialogs.answerNext(BoxAnswer::Yes);
    QVERIFY(clickNamed(&w, "emptyTopTen"));
    QCOMPARE(bytesOf(tmp.filePath("Data/scores1.dat")).count("\"\",0,0\r\n"), 10);
}

// "Alles exporteren" on a long history: the click comes back at once, the
// window shows the export's progress and keeps answering (a child chosen
// meanwhile is shown), and the file is the history, private like it.
void ParentsWindowTest::longExportKeepsTheWindowTurning()
{
    Rig rig(false, longFile());
    QCOMPARE(rig.get<QListWidget>("children")->count(), 3);
    rig.files.answer = rig.tmp.filePath("alle.csv");
    LoopWatch watch;
    int turnsExporting = 0;
    // Counts only the turns in which the progress row is visible, so turns before or after the
    // export do not make up for a window that stood still during it.
    watch.each = [&] { turnsExporting += rig.get("exportRow")->isVisible() ? 1 : 0; };
    QVERIFY(clickNamed(rig.window.get(), "exportAll"));
    QVERIFY(rig.window->isBusy());
    QVERIFY(rig.get("exportRow")->isVisible());
    QVERIFY(rig.get("exportProgress")->isVisible());
    QCOMPARE(rig.get<QPushButton>("cancelExport")->text(), QStringLiteral("Annuleren"));
    QVERIFY(rig.get("cancelExport")->isEnabled());
    QVERIFY(!rig.get("exportAll")->isEnabled());
    QVERIFY(!rig.get("removeChild")->isEnabled());
    QVERIFY(!QFileInfo::exists(rig.files.answer));
    const QList<QListWidgetItem*> bram = rig.get<QListWidget>("children")->findItems("Bram", Qt::MatchExactly);
    // A bare click and not choose(), which would wait until the export was over; Bram has to be
    // chosen while it is still running.
    QTest::mouseClick(rig.get<QListWidget>("children")->viewport(), Qt::LeftButton, {},
                      rig.get<QListWidget>("children")->visualItemRect(bram.first()).center());
    QVERIFY(rig.settle());
    QVERIFY2(turnsExporting >= 2, qPrintable(QString::number(turnsExporting)));
    // Generous: the window promises a tenth of a second.
    QVERIFY2(watch.longest < 2500, qPrintable(QString::number(watch.longest)));
    qInfo("the event loop turned %d times during the export, at most %lld ms apart", turnsExporting, watch.longest);

    // Bram's figures grow with the copies, to 512 series and 5,120 exercises, but his median stays
    // at 3,7 s, because repeating each value equally often does not move the middle.
    QCOMPARE(rig.get<QLabel>("childFacts")->text(),
             QStringLiteral("%1 reeksen, %2 oefeningen.\nMediaan antwoordtijd: 3,7 s")
                 .arg(4 * Copies)
                 .arg(40 * Copies));
    QVERIFY(!rig.get("exportRow")->isVisible());
    QVERIFY(rig.get<QLabel>("status")->text().startsWith("Bewaard: "));
    const QByteArray csv = bytesOf(rig.files.answer);
    HistoryDatabase db(longFile());
    // Byte for byte what formatting the whole history in one go gives, so writing it piece by
    // piece while the window runs must not lose, repeat or reorder a row.
    QCOMPARE(csv, HistoryCsv::format(HistoryReader(db).exercises()));
    QCOMPARE(csv.count("\r\n"), 1 + 235 * Copies);
    QCOMPARE(csv.count("\r\nBram;"), 40 * Copies);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(rig.files.answer).constData(), &st), 0);
    // Read and write for the owner, nothing for anyone else, as befits a file with children's
    // names in it.
    QCOMPARE(st.st_mode & 0777, 0600u);
    QCOMPARE(filesIn(rig.tmp.path()), QStringList({"alle.csv"}));
}

void ParentsWindowTest::exportStoppedLeavesNoFile_data()
{
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("Annuleren") << false;
    QTest::newRow("the window closed, as at a log-out") << true;
}

// Stopped before it is done, an export leaves nothing: not the file, not the
// part written beside it.
void ParentsWindowTest::exportStoppedLeavesNoFile()
{
    QFETCH(bool, closeWindow);
    Rig rig(false, longFile());
    // A folder of its own, so that the part-written file would be the only thing to find there.
    const QString folder = rig.tmp.filePath("export");
    QVERIFY(QDir().mkpath(folder));
    rig.files.answer = folder + "/alle.csv";
    QVERIFY(clickNamed(rig.window.get(), "exportAll"));
    QVERIFY(rig.window->isBusy());
    if (closeWindow) {
        QVERIFY(rig.window->close());
        // Destroys the window with the export under way. Nothing is waited for afterwards, so by
        // the time the destructor returns the writing must have ended and its part been removed.
        rig.window.reset();
    } else {
        QVERIFY(clickNamed(rig.window.get(), "cancelExport"));
        QVERIFY(rig.settle());
        QCOMPARE(rig.get<QLabel>("status")->text(),
                 QStringLiteral("Het exporteren is geannuleerd; er is niets bewaard."));
        QVERIFY(rig.get("exportAll")->isEnabled());
        QVERIFY(!rig.get("exportRow")->isVisible());
    }
    QCOMPARE(filesIn(folder), QStringList());
}

void ParentsWindowTest::endSignalDuringAnExport_data()
{
    QTest::addColumn<QString>("signal");
    QTest::newRow("SIGTERM: a kill") << "TERM";
    QTest::newRow("SIGINT: Ctrl+C") << "INT";
    QTest::newRow("SIGHUP: a log-out") << "HUP";
}

// Ended by a signal while it exports, the window ends in order, well before
// the watchdog would end it by force, and leaves no file behind.
void ParentsWindowTest::endSignalDuringAnExport()
{
    QFETCH(QString, signal);
    QTemporaryDir folder;
    // The helper program gets a copy, since it is ended in the middle of its work and the long
    // history is still needed by later tests.
    QVERIFY(QFile::copy(longFile(), folder.filePath("kwolte.sqlite")));
    const QString out = folder.filePath("out");
    QVERIFY(QDir().mkpath(out));
    QProcess p;
    // The helper's error output goes straight to the test's own, where its messages can be read
    // when this fails; standard output stays apart for the check on "exporting".
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer took;
    took.start();
    p.start(KWOLTE_PARENTSEXPORTER, {folder.filePath("kwolte.sqlite"), out, signal});
    const bool ended = p.waitForFinished(30000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    QVERIFY(ended);
    // Shows that the helper got as far as starting the export, so an early exit cannot pass for an
    // orderly end.
    QVERIFY(p.readAllStandardOutput().contains("exporting"));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);  // its own end, not the watchdog's 128 + the signal
    // Measured from before the helper was started, so its start-up and the reading of the history
    // must fit within the grace time too.
    QVERIFY2(took.elapsed() < EndSignals::GraceMs, qPrintable(QString::number(took.elapsed())));
    QCOMPARE(filesIn(out), QStringList());
}

// Anna chosen, then Bram before Anna's figures came: only Bram's are shown.
void ParentsWindowTest::lateAnswerForAnotherChildIsIgnored()
{
    Rig rig(false, longFile());
    auto* list = rig.get<QListWidget>("children");
    // No waiting between the two clicks: Bram is clicked while the request for Anna's figures is
    // still open.
    for (const char* name : {"Anna", "Bram"})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->findItems(name, Qt::MatchExactly).first()).center());
    QCOMPARE(rig.get<QLabel>("childFacts")->text(), QStringLiteral("Bezig met lezen..."));
    QVERIFY(rig.settle());
    QCOMPARE(rig.window->chosenChild(), QStringLiteral("Bram"));
    // The count tells whose figures arrived: Bram has 4 series per copy, so 512, where Anna's
    // would be 1,024.
    QVERIFY(rig.get<QLabel>("childFacts")->text().startsWith(QStringLiteral("%1 reeksen, ").arg(4 * Copies)));
    QCOMPARE(rig.lines().first()->name(), QStringLiteral("letters, 50 vakjes, zonder tijd"));
}

// Another program holds the history's write lock: the removal waits on its
// own thread, the window keeps answering, and then says why nothing changed.
void ParentsWindowTest::removeWhileAnotherProgramHoldsTheHistory()
{
    // A busy timeout of 600 ms in place of the default keeps the test short, yet leaves time to
    // see the window while it waits.
    Rig rig(true, QString(), 600);
    QVERIFY(rig.choose("Anna"));
    {
        // The block ends before removeDatabase is called: Qt wants the connection and its query
        // objects gone by then.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-program");
        other.setDatabaseName(rig.historyFile);
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY(q.exec("BEGIN EXCLUSIVE"));
        LoopWatch watch;
        QElapsedTimer waited;
        waited.start();
        rig.dialogs.answerNext(BoxAnswer::Yes);
        QVERIFY(clickNamed(rig.window.get(), "removeChild"));
        QVERIFY(rig.window->isBusy());
        QVERIFY(rig.get<QLabel>("status")->text().startsWith("Bezig met wissen"));
        QVERIFY(!rig.get("removeChild")->isEnabled());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bleef bezet"));
        QVERIFY(rig.settle());
        // A little under the 600 ms, to allow for timers that are not exact, but far more than a
        // removal that gives up at once would take.
        QVERIFY(waited.elapsed() >= 500);  // the busy timeout was waited for
        // The event loop went on turning while the removal waited; had the wait been on the
        // window's own thread, the timer could not have fired during it.
        QVERIFY2(watch.turns >= 2 && watch.longest < 2500, qPrintable(QString::number(watch.longest)));
        QCOMPARE(rig.dialogs.boxes().size(), 2);
        QVERIFY(rig.dialogs.boxes().last().text.contains("een ander programma gebruikt ze net"));
        QVERIFY(q.exec("ROLLBACK"));
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase("other-program");
    QCOMPARE(HistoryReader(rig.history).children().size(), 3);
    QVERIFY(rig.get("removeChild")->isEnabled());
}

// One bad page in the history: it is moved aside, and the window says so,
// when and where it was kept, instead of "Nog geen oefeningen bewaard."
void ParentsWindowTest::damagedHistoryIsSaid()
{
    QTemporaryDir source;
    QVERIFY(BrokenHistory::damagePage(source.filePath("kwolte.sqlite")));
    // Announced before the Rig, whose window finds the damage while it opens.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("was beschadigd; opzij gezet"));
    Rig rig(false, source.filePath("kwolte.sqlite"));
    const QString aside = "kwolte.sqlite.damaged-" + QDate::currentDate().toString(Qt::ISODate);
    QVERIFY(QFileInfo(rig.tmp.filePath("Data/" + aside)).isFile());
    auto* notice = rig.get<QLabel>("historyNotice");
    QVERIFY(notice->isVisible());
    // The window writes the day out in Belgian Dutch, while the name of the file set aside has the
    // date as year, month and day; both are worked out from today.
    const QString day = QLocale(QLocale::Dutch, QLocale::Belgium).toString(QDate::currentDate(), "d MMMM yyyy");
    QVERIFY2(notice->text().startsWith("Let op: de vorige speelgeschiedenis was beschadigd. Ze is op " + day + " om "),
             qPrintable(notice->text()));
    QVERIFY2(notice->text().contains(" opzij gezet, als " + aside + " in " +
                                     QDir::toNativeSeparators(rig.tmp.filePath("Data")) + "."),
             qPrintable(notice->text()));
    QCOMPARE(rig.get<QListWidget>("children")->count(), 0);
    QCOMPARE(rig.get<QLabel>("childFacts")->text(),
             QStringLiteral("Nog geen oefeningen bewaard sinds de beschadigde geschiedenis opzij gezet is."));

    // Opened again later, the window still says it.
    rig.open();
    // The damaged file is no longer the history by now, so the second window must learn of it from
    // what was left beside it.
    QVERIFY(rig.get<QLabel>("historyNotice")->text().contains(aside));
}

// A table one column short: said as such, nothing shown as "0 reeksen",
// nothing exported, the file left as it was.
void ParentsWindowTest::unexpectedTablesAreSaid()
{
    QTemporaryDir source;
    QVERIFY(BrokenHistory::dropColumn(source.filePath("kwolte.sqlite"), "points"));
    Rig rig(false, source.filePath("kwolte.sqlite"));
    const QByteArray before = bytesOf(rig.historyFile);
    auto* notice = rig.get<QLabel>("historyNotice");
    QVERIFY(notice->isVisible());
    QVERIFY2(notice->text().contains("is niet zoals dit programma ze maakt") && notice->text().contains("points"),
             qPrintable(notice->text()));
    QCOMPARE(rig.get<QListWidget>("children")->count(), 0);
    QCOMPARE(rig.get<QLabel>("childFacts")->text(), QStringLiteral("De speelgeschiedenis kan niet gelezen worden."));
    QVERIFY(!rig.get("exportAll")->isEnabled());
    QVERIFY(!rig.get("exportChild")->isEnabled());
    QCOMPARE(bytesOf(rig.historyFile), before);
}

// "Anna " (typed with a space, in an older history) is Anna: one name in the
// list, her series together, and removing her removes both spellings.
void ParentsWindowTest::spacesAroundANameAreOneChild()
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath("spaced.sqlite");
    QList<ExerciseRecord> all = HistoryFixture::threeChildren();
    // Runs over a second list from the fixture, since rows are added to all within the loop.
    for (ExerciseRecord e : HistoryFixture::threeChildren()) {
        if (e.series == QStringLiteral("anna-08")) {
            e.child = QStringLiteral("Anna ");
            e.series = QStringLiteral("anna-09");
            // Anna's series of 29 January moves to 1 February, past Chloë's of 30 January. The
            // child who played last is then "Anna " with the space, and the window must still
            // choose and show "Anna".
            e.playedAt = e.playedAt.addDays(3);  // the last played of all
            all.append(e);
        }
    }
    QVERIFY(HistoryFixture::write(file, all));
    Rig rig(true, file);
    auto* list = rig.get<QListWidget>("children");
    QCOMPARE(list->count(), 3);
    QCOMPARE(rig.window->chosenChild(), QStringLiteral("Anna"));
    // Her 8 series and 80 exercises plus the added series of 10.
    QCOMPARE(rig.get<QLabel>("childFacts")->text().section('\n', 0, 0), QStringLiteral("9 reeksen, 90 oefeningen."));

    rig.dialogs.answerNext(BoxAnswer::Yes);
    QVERIFY(rig.click("removeChild"));
    HistoryDatabase after(rig.historyFile);
    QStringList names;
    for (const HistoryReader::Child& c : HistoryReader(after).children())
        names << c.name;
    QCOMPARE(names, QStringList({"Bram", "Chlo\u00eb"}));
    QCOMPARE(list->count(), 2);
}

// Every word the window shows reads as plain Dutch to an adult: no space
// before a question mark, "nee" (never "neen"), the time limit in seconds.
void ParentsWindowTest::plainWordsForAParent()
{
    Rig rig;
    QVERIFY(rig.openTab("Bij het starten"));
    QStringList shown;
    // findChildren searches the whole window, hidden tabs included, so one opened tab is enough to
    // collect the texts.
    for (const QGroupBox* box : rig.window->findChildren<QGroupBox*>())
        shown << box->title();
    for (const QAbstractButton* b : rig.window->findChildren<QAbstractButton*>())
        shown << b->text();
    for (const QLabel* l : rig.window->findChildren<QLabel*>())
        shown << l->text();
    auto* tabs = rig.get<QTabWidget>("tabs");
    for (int i = 0; i < tabs->count(); ++i)
        shown << tabs->tabText(i);
    for (const QString& text : shown) {
        QVERIFY2(!text.contains(" ?"), qPrintable(text));
        QVERIFY2(!text.contains(QRegularExpression("\\bneen\\b")), qPrintable(text));
        // The program's name is allowed in two places: as part of the settings file's name, and at
        // the start of a text written like the window title.
        QVERIFY2(!text.contains("kwolte", Qt::CaseInsensitive) || text.contains("kwolte.conf")
                     || text.startsWith("Kwolte - "),
                 qPrintable(text));
    }
    QCOMPARE(rig.get<QAbstractButton>("startTimed")->text(), QStringLiteral("ja: 7 seconden bij 25 vakjes, 15 bij 50"));
    QCOMPARE(rig.get<QAbstractButton>("startUntimed")->text(), QStringLiteral("nee, zonder tijdslimiet"));
}

// Without sounds the game says nothing: the voice choice is greyed, with the
// reason beside it, and kept for when the sounds come back on.
void ParentsWindowTest::voiceChoiceGreyWithoutSounds()
{
    Rig rig;
    QVERIFY(rig.openTab("Bij het starten"));
    auto* voice = rig.get<QCheckBox>("startVoice");
    auto* why = rig.get<QLabel>("startVoiceWhy");
    QVERIFY(voice->isEnabled());
    QVERIFY(!why->isVisible());
    QVERIFY(rig.click("startSounds"));
    QVERIFY(!voice->isEnabled());
    // Greyed but still checked: switching the sounds off must not change the parent's choice,
    // neither on screen nor in the file.
    QVERIFY(voice->isChecked());
    QVERIFY(why->isVisible());
    QCOMPARE(why->text(), QStringLiteral("Voorlezen kan alleen met de geluiden aan."));
    // A screen reader gets the reason as the description of the box itself, since the label beside
    // it is not tied to the box for someone who cannot see it.
    QCOMPARE(voice->accessibleDescription(), why->text());
    QVERIFY(StartSettings::read(rig.settingsFile).voice);
    QVERIFY(rig.click("startSounds"));
    QVERIFY(voice->isEnabled());
    QVERIFY(!why->isVisible());
}

// Makes the main function with a QApplication, which widgets need. The class with Q_OBJECT is
// defined in a source file, so the code moc makes for it has to be included after it.
QTEST_MAIN(ParentsWindowTest)
#include "tst_parentswindow.moc"

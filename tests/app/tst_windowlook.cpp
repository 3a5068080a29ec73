#include "AgreementWindow.h"
#include "AppFolder.h"
#include "ControlTable.h"
#include "FakeDesktop.h"
#include "GoodbyeWindow.h"
#include "HelpWindow.h"
#include "IntroWindow.h"
#include "KwolteApplication.h"
#include "MainWindow.h"
#include "RandomSource.h"
#include "RecordingDialogs.h"
#include "RecordingSounds.h"
#include "RecordingSpeaker.h"
#include "ScoreStore.h"
#include "TopTenWindow.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <map>
#include <memory>

using namespace kwolte;

namespace {

constexpr double Step = 0.25;

QString shown(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The room the style gives a caption: inside a push button's frame and margin,
// beside an option's or check box's indicator and its spacing.
int room(const QAbstractButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    const QStyle* s = b->style();
    if (qobject_cast<const QRadioButton*>(b))
        return b->width() - s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, b) -
               s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, b);
    if (qobject_cast<const QCheckBox*>(b))
        return b->width() - s->pixelMetric(QStyle::PM_IndicatorWidth, &opt, b) -
               s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, b);
    return b->width() - 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b) -
           s->pixelMetric(QStyle::PM_ButtonMargin, &opt, b);
}

// Where the style itself draws the caption.
int drawnRoom(const QAbstractButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(b))
        element = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QCheckBox*>(b))
        element = QStyle::SE_CheckBoxContents;
    return b->style()->subElementRect(element, &opt, b).width();
}

// The widest line of the caption, and whether all its lines stand inside the button.
int widest(const QAbstractButton* b, const QFont& font)
{
    int width = 0;
    for (const QString& line : shown(b->text()).split(QLatin1Char('\n')))
        width = qMax(width, QFontMetrics(font).horizontalAdvance(line));
    return width;
}

bool linesFitTheHeight(const QAbstractButton* b)
{
    return int(b->text().count(QLatin1Char('\n')) + 1) * QFontMetrics(b->font()).lineSpacing() <= b->height();
}

bool fitsAt(const QAbstractButton* b, double points)
{
    QFont font = b->font();
    font.setPointSizeF(points);
    return widest(b, font) <= room(b);
}

QString describe(const QAbstractButton* b)
{
    return QStringLiteral("%1 \"%2\" at %3 pt (designed %4 pt, %5 px wide)")
        .arg(b->objectName(), b->text())
        .arg(b->font().pointSizeF())
        .arg(b->property(DesignedPointsProperty).toDouble())
        .arg(b->width());
}

// Every window with test stand-ins for what it needs.
struct Windows {
    AppFolder folder;
    RecordingDialogs dialogs;
    FakeDesktop desktop;
    ClockRandom random;
    RecordingSounds sounds;
    RecordingSpeaker speaker;
    ScoreStore store{folder.paths(), folder.path("user")};
    std::map<QString, std::unique_ptr<QWidget>> byName;

    Windows()
    {
        QDir::setCurrent(folder.path());
        QFile help(folder.path("Data/Help.txt"));
        help.open(QIODevice::WriteOnly);
        help.write("Hallo\r\n");
        help.close();
        byName["main"] = std::make_unique<MainWindow>(folder.paths(), dialogs, random, sounds, speaker);
        byName["intro"] = std::make_unique<IntroWindow>();
        byName["agreement"] =
            std::make_unique<AgreementWindow>(desktop, MakerAddresses{"maker@example.org", "https://example.org"});
        byName["goodbye"] = std::make_unique<GoodbyeWindow>(folder.paths(), QStringLiteral("Robin"), desktop);
        byName["help"] = std::make_unique<HelpWindow>(folder.paths());
        byName["top ten"] = std::make_unique<TopTenWindow>(store);
        for (auto& [name, w] : byName)
            w->ensurePolished();
    }
};

} // namespace

class TestWindowLook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void captionsKeepTheirSizeOrTheLargestThatFits_data();
    void captionsKeepTheirSizeOrTheLargestThatFits();
    void shortCaptionsKeepTheirDesignedSize_data();
    void shortCaptionsKeepTheirDesignedSize();
    void noTitleBarButtons_data();
    void noTitleBarButtons();

private:
    std::unique_ptr<Windows> m_windows;
};

void TestWindowLook::initTestCase()
{
    // The program's own font choices, as at start-up.
    installFontSubstitutes();
    m_windows = std::make_unique<Windows>();
}

void TestWindowLook::captionsKeepTheirSizeOrTheLargestThatFits_data()
{
    QTest::addColumn<QString>("window");
    for (const char* name : {"main", "intro", "agreement", "goodbye", "help", "top ten"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Each button, option and check box shows its caption whole, at its designed
// size or, where that would cut it off, at the largest quarter-point size that
// fits. The options of one panel share one size: the largest at which all fit.
void TestWindowLook::captionsKeepTheirSizeOrTheLargestThatFits()
{
    QFETCH(QString, window);
    QWidget* w = m_windows->byName.at(window).get();
    std::map<QWidget*, QList<QAbstractButton*>> panels;  // options by their frame
    const auto buttons = w->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        if (b->text().isEmpty())
            continue;
        const double designed = b->property(DesignedPointsProperty).toDouble();
        QVERIFY2(designed > 0, qPrintable(describe(b)));
        const double points = b->font().pointSizeF();
        QVERIFY2(points <= designed, qPrintable(describe(b)));
        QVERIFY2(fitsAt(b, points), qPrintable("cut off: " + describe(b)));
        QVERIFY2(widest(b, b->font()) <= drawnRoom(b), qPrintable("cut off where drawn: " + describe(b)));
        if (b->text().contains(QLatin1Char('\n')))  // one line may stand taller than its box, as designed
            QVERIFY2(linesFitTheHeight(b), qPrintable("lines cut off: " + describe(b)));
        if (qobject_cast<QRadioButton*>(b)) {
            panels[b->parentWidget()].append(b);
            continue;
        }
        QVERIFY2(points == designed || !fitsAt(b, points + Step), qPrintable("smaller than needed: " + describe(b)));
    }
    for (const auto& [panel, options] : panels) {
        const double points = options.first()->font().pointSizeF();
        bool oneNeededIt = false;
        for (QAbstractButton* o : options) {
            QVERIFY2(o->font().pointSizeF() == points, qPrintable("not the panel's size: " + describe(o)));
            oneNeededIt = oneNeededIt || points == o->property(DesignedPointsProperty).toDouble() ||
                          !fitsAt(o, points + Step);
        }
        QVERIFY2(oneNeededIt, qPrintable("panel smaller than needed: " + describe(options.first())));
    }
}

void TestWindowLook::shortCaptionsKeepTheirDesignedSize_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<double>("points");
    // "O.K." is far narrower than its button, though not than a push button's size hint.
    QTest::newRow("music panel O.K.") << "main" << "cmdMuziekKeuze" << 12.0;
    QTest::newRow("Starten") << "main" << "cmdStarten" << 18.0;
    QTest::newRow("Juist ?") << "main" << "cmdControleer" << 18.0;
    QTest::newRow("settings Sluiten") << "main" << "cmdInstellen" << 15.75;
    QTest::newRow("option ja") << "main" << "opt5" << 15.75;
    QTest::newRow("top ten Sluiten") << "top ten" << "cmdSluiten" << 18.0;
    // Too long for one line: two lines at the designed size, as a command button wraps it.
    QTest::newRow("agreement akkoord") << "agreement" << "cmdSluit" << 9.75;
}

void TestWindowLook::shortCaptionsKeepTheirDesignedSize()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(double, points);
    auto* b = m_windows->byName.at(window)->findChild<QAbstractButton*>(control);
    QVERIFY(b);
    QCOMPARE(b->font().pointSizeF(), points);
    QVERIFY2(!b->text().contains(QLatin1Char('\n')) || (b->text().count(QLatin1Char('\n')) == 1 && linesFitTheHeight(b)),
             qPrintable(describe(b)));
}

void TestWindowLook::noTitleBarButtons_data()
{
    QTest::addColumn<QString>("window");
    for (const char* name : {"main", "agreement", "goodbye"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// What Qt hands the window manager; the X11 hints themselves are checked on a
// real display by wm_smoke.sh.
void TestWindowLook::noTitleBarButtons()
{
    QFETCH(QString, window);
    const Qt::WindowFlags flags = m_windows->byName.at(window)->windowFlags();
    QVERIFY(flags.testFlag(Qt::Window));
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                  Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        QVERIFY(!flags.testFlag(button));
}

QTEST_MAIN(TestWindowLook)
#include "tst_windowlook.moc"

#include "MainWindow.h"

#include "AccessibleControls.h"
#include "AnimGif.h"
#include "AnswerTexts.h"
#include "CellDots.h"
#include "CellMarks.h"
#include "ClickableLabel.h"
#include "DesktopClose.h"
#include "GameWindow.h"
#include "Dialogs.h"
#include "ImageBox.h"
#include "LaadGeluid.h"
#include "MainWindowLayout.h"
#include "MusicPanel.h"
#include "NumberPad.h"
#include "SettingsPanel.h"
#include "SoundEffects.h"
#include "Speaker.h"
#include "Pictures.h"
#include "SpokenTexts.h"
#include "Stage.h"
#include "TickGuard.h"
#include "TouchHalo.h"
#include "Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace kwolte {

namespace L = MainWindowLayout;

MainWindow::MainWindow(const AppPaths& paths, Dialogs& dialogs, RandomSource& random, SoundEffects& sounds,
                       Speaker& speaker, const Settings& start, QWidget* parent)
    : QWidget(parent, GameWindowFlags),
      m_paths(paths), m_dialogs(dialogs), m_sounds(sounds), m_speaker(speaker), m_series(random, m_settings)
{
    setUpGameWindow(this, QStringLiteral("frmKwolte"), QStringLiteral("- "), L::BackColour, L::DesignWidth,
                    L::DesignHeight);

    m_stage = new Stage(this);
    m_c = buildControls(m_stage, L::rows());
    L::stack(m_c);

    m_txtAntwoord = control<QLineEdit>("txtAntwoord");
    m_lblKwolte = control<QLabel>("lblKwolte");
    m_lblScore = control<QLabel>("lblScore");
    m_lblMaxScore = control<QLabel>("lblMaxScore");
    m_cmdStarten = control<QPushButton>("cmdStarten");
    m_cmdControleer = control<QPushButton>("cmdControleer");
    m_cmdOpnieuw = control<QPushButton>("cmdOpnieuw");
    m_prgBar1 = control<QProgressBar>("prgBar1");
    m_img01 = control<ImageBox>("img01");
    m_img02 = control<ImageBox>("img02");
    m_img03 = control<ImageBox>("img03");
    m_imgControle = control<ImageBox>("imgControle");
    m_pad = new NumberPad(m_txtAntwoord, m_cmdControleer, m_img02->geometry(), m_stage);
    // Read-only and never in the keyboard's way; framed as the design's text
    // boxes are.
    const QString cellLook = QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid #a0a0a0;"
                                            " border-radius: 2px; }")
                                 .arg(QColor(Colours::LightYellow).name(), QColor(Colours::Navy).name());
    for (int i = 0; i < 50; ++i) {
        QLabel* cell = m_txtTeken[i] = m_c.get<QLabel>(L::cellName(i));
        cell->setFocusPolicy(Qt::NoFocus);
        cell->setAlignment(Qt::AlignCenter);
        cell->setAutoFillBackground(false);
        cell->setStyleSheet(cellLook);
    }
    // The marks belong to the cells: in front of them, behind every panel
    // that opens over the grid.
    m_marks = new CellMarks(m_stage);
    m_marks->stackUnder(control("fraInstellen4"));
    m_dots = new CellDots(QList<QLabel*>(std::begin(m_txtTeken), std::end(m_txtTeken)), m_stage);
    m_dots->stackUnder(m_marks);

    m_prgBar1->setRange(0, 7);
    m_prgBar1->setValue(0);
    m_lblKwolte->setAlignment(Qt::AlignCenter);
    control<QLabel>("lblOpdracht3")->setBuddy(m_txtAntwoord);
    // A click on the red symbol says the question again: to a screen reader
    // it is a button.
    connect(control<ClickableLabel>("lblKwolte"), &ClickableLabel::clicked, this, [this] { speakQuestion(true); });
    setAccessibleRole(m_lblKwolte, QAccessible::Button);
    setAccessibleName(AppTitle);  // the caption scrolls; the window's name stays

    m_tmrTitel.setInterval(600);
    connect(&m_tmrTitel, &QTimer::timeout, this, &MainWindow::tmrTitelTick);

    loadDesignPictures();
    m_settingsPanel = new SettingsPanel(m_c, m_settings, m_speaker, start, this);
    m_musicPanel = new MusicPanel(m_c, this);
    QList<QAbstractButton*> icons;  // a finger a little beside an icon still presses it
    for (const auto& icon : L::iconPictures())
        icons << control<QAbstractButton>(icon.first);
    new TouchHalo(icons, control("shp1")->geometry().adjusted(-16, -8, 16, 8), m_stage);
    connectControls();
    m_animGif = std::make_unique<AnimGif>(control<ImageBox>("imgAnimGif0"), m_dialogs, AnimGif::pendingEventsPump());
    // tmp.gif beside the program only when the game was started in its folder.
    m_animGif->setFrameFilePlaces({QString(), m_paths.appPath, QString()});
    m_tmrTitel.start();
    load();
}

MainWindow::~MainWindow() = default;

// The pictures the design itself holds, compiled into the program: the six
// icons (shown at their own 42 by 42 size) and the right and wrong marks
// (shown by imgControle).
void MainWindow::loadDesignPictures()
{
    L::registerDesignPictures();
    for (const auto& [name, file] : L::iconPictures())
        control<QToolButton>(name)->setIcon(QIcon(QString::fromLatin1(file)));
    m_rightMark = QPixmap::fromImage(readSharpestPicture(QStringLiteral(":/assets/goed.png")));
    m_wrongMark = QPixmap::fromImage(readSharpestPicture(QStringLiteral(":/assets/fout.png")));
}

void MainWindow::connectControls()
{
    connect(&m_series, &Series::phaseChanged, this, &MainWindow::followPhase);
    connect(&m_series, &Series::scoreChanged, this, &MainWindow::showScore);
    connect(m_cmdStarten, &QPushButton::clicked, this, &MainWindow::volgendeOefening);
    connect(m_cmdOpnieuw, &QPushButton::clicked, this, &MainWindow::load);
    connect(m_cmdControleer, &QPushButton::clicked, this, [this] { check(CheckCause::Button); });
    // Enter in the answer box does what "Juist ?" does, while that button can be pressed.
    connect(m_txtAntwoord, &QLineEdit::returnPressed, this, [this] {
        if (m_cmdControleer->isVisible() && m_cmdControleer->isEnabled())
            check(CheckCause::Button);
    });
    connect(&m_series, &Series::timeUp, this, [this] {
        m_prgBar1->setValue(m_prgBar1->minimum());
        check(CheckCause::TimeUp);
    });
    connect(&m_series, &Series::countdownChanged, m_prgBar1, &QProgressBar::setValue);

    // The settings panel stops the clock while it is open; closing it begins a new series.
    connect(m_settingsPanel, &SettingsPanel::opening, &m_series, &Series::stopCountdown);
    connect(m_settingsPanel, &SettingsPanel::closed, this, &MainWindow::load);

    connect(control<QToolButton>("imgInfo"), &QToolButton::clicked, this, &MainWindow::imgInfoClicked);
    connect(control<QToolButton>("imgHelp"), &QToolButton::clicked, this, &MainWindow::imgHelpClicked);
    connect(control<QToolButton>("imgSluiten"), &QToolButton::clicked, this, &MainWindow::imgSluitenClicked);
    connect(control<QToolButton>("imgMuziek"), &QToolButton::clicked, this, &MainWindow::musicToggled);
    connect(m_musicPanel, &MusicPanel::tuneChosen, this, &MainWindow::tuneChosen);
    connect(m_musicPanel, &MusicPanel::choiceMade, this, &MainWindow::musicChoiceMade);
}

QPixmap MainWindow::picture(const QString& file) const
{
    return QPixmap::fromImage(readNeededPicture(m_paths.dataFile(QStringLiteral("Beeld"), file)));
}

void MainWindow::showControls(std::initializer_list<const char*> names, bool visible)
{
    for (const char* name : names)
        control(name)->setVisible(visible);
}

void MainWindow::load()
{
    m_marquee.reset(AppTitle);
    // Ready before the start screen shows: "Starten" can be clicked while the
    // animated picture is split below.
    m_speaker.stop();
    m_goedWav = laadGeluid(m_paths, QStringLiteral("goed.wav"));
    m_foutWav = laadGeluid(m_paths, QStringLiteral("fout.wav"));

    m_series.reset();  // the start screen follows
    Q_EMIT seriesStarted();

    m_img01->setPicture(picture(QStringLiteral("winter%1.jpg").arg(m_series.winter())));
    m_img03->setPicture(picture(QStringLiteral("winter0.gif")));
    // Found in the data folder.
    m_animGif->laadAnimGif(
        sharpestPicture(m_paths.dataFile(QStringLiteral("Beeld"), QStringLiteral("sneeuwman.gif"))));
}

// The screen follows the series: what each phase shows and what it takes away.
void MainWindow::followPhase(Series::Phase phase)
{
    switch (phase) {
    case Series::Phase::StartScreen:
        m_img01->show();
        m_img02->hide();
        m_img03->hide();
        verbergOefening();
        m_cmdStarten->show();
        m_cmdStarten->setEnabled(true);
        m_cmdStarten->setFocus();
        break;
    case Series::Phase::Exercise:
        m_cmdStarten->hide();
        m_cmdStarten->setEnabled(false);
        m_img01->hide();
        toonOefening();
        showExercise();
        break;
    case Series::Phase::Verdict:
        // The focus leaves the answer box for the window itself before the box
        // is disabled, or the toolkit would hand it to a grid cell. (The window
        // takes no focus from clicks: a click on the question must not take the
        // child's typing away from the answer box.)
        m_cmdControleer->hide();
        m_cmdControleer->setEnabled(false);
        m_pad->setWaiting(false);
        setFocus();
        m_txtAntwoord->setEnabled(false);
        break;
    case Series::Phase::Done:
        m_cmdOpnieuw->show();
        m_cmdOpnieuw->setEnabled(true);
        m_cmdOpnieuw->setFocus();
        break;
    }
}

void MainWindow::showScore(int score, int judged)
{
    m_lblScore->setText(QString::number(score));
    m_lblMaxScore->setText(QString::number(judged));
}

void MainWindow::verbergOefening()
{
    m_imgControle->hide();
    m_prgBar1->hide();
    m_marks->clear();
    m_dots->clear();
    m_pad->setWaiting(false);
    for (QLabel* cell : m_txtTeken)
        cell->hide();
    showControls({"lblOpdracht", "lblOpdracht2", "lblOpdracht3", "lblKwolte"}, false);
    m_txtAntwoord->hide();
    m_txtAntwoord->setEnabled(false);
    showControls({"lbl1", "lbl2", "lblScore", "lblMaxScore"}, false);
    m_cmdControleer->hide();
    m_cmdControleer->setEnabled(false);
    m_cmdOpnieuw->hide();
    m_cmdOpnieuw->setEnabled(false);
    // At a zoom that is no whole number, the repaints behind the hidden
    // controls end between the screen's pixels and leave thin lines of them on
    // the start picture: it is painted whole again.
    m_img01->update();
}

void MainWindow::toonOefening()
{
    showControls({"lblOpdracht", "lblOpdracht2", "lblOpdracht3", "lblKwolte"}, true);
    m_txtAntwoord->show();
    m_txtAntwoord->setEnabled(true);
    showControls({"lbl1", "lbl2", "lblScore", "lblMaxScore"}, true);
    // The winter picture covers the upper cells that a 25-cell series leaves empty.
    m_img03->setVisible(m_series.cellCount() == 25);
}

// "Starten", and every verdict but the last: the series moves on and the
// screen follows it.
void MainWindow::volgendeOefening()
{
    // With the sounds on the clock waits until the question has been said.
    m_series.nextExercise(m_settings.sounds ? CountdownStart::AfterQuestion : CountdownStart::Now);
    speakQuestion(false);
}

// The exercise the series has just built.
void MainWindow::showExercise()
{
    m_cmdControleer->show();
    m_cmdControleer->setEnabled(true);
    m_txtAntwoord->clear();
    m_imgControle->hide();
    m_marks->clear();
    m_dots->clear();

    const Grid& grid = m_series.grid();
    m_img02->setPicture(picture(QStringLiteral("sneeuw%1.jpg").arg(m_series.sneeuw())));
    m_img02->show();

    const Countdown::Bar bar = m_series.bar();
    m_prgBar1->setMaximum(bar.max);
    m_prgBar1->resize(px(bar.widthTwips), m_prgBar1->height());
    if (m_settings.timed) {  // the bar shows empty while its clock waits
        m_prgBar1->setValue(m_prgBar1->minimum());
        m_prgBar1->show();
    }

    const int cellCount = m_series.cellCount();
    for (int vak = 0; vak < 50; ++vak) {
        if (vak < cellCount)
            m_txtTeken[vak]->setText(grid.cells.at(vak));
        m_txtTeken[vak]->setVisible(vak < cellCount);
    }
    m_lblKwolte->setText(grid.symbol);
    nameForScreenReaders();

    m_txtAntwoord->setEnabled(true);
    m_txtAntwoord->setFocus();
    m_pad->setWaiting(true);
}

// For children who cannot read yet; only with the sounds on. A new question
// waits until the verdict before it has been said; the red symbol says it
// again at once. The clock of a timed exercise starts when the question has
// been said to its end (at once where nothing can be said); a later saying
// leaves the clock alone.
void MainWindow::speakQuestion(bool again)
{
    if (!m_settings.sounds)
        return;
    const QString question = SpokenTexts::question(m_lblKwolte->text());
    const unsigned asked = ++m_questionsAsked;  // only the latest saying counts
    Speaker::Over said = [window = QPointer<MainWindow>(this), asked] {
        if (window && window->m_questionsAsked == asked)
            window->m_series.questionSaid();
    };
    if (again)
        m_speaker.say(question, std::move(said));
    else
        m_speaker.sayNext(question, std::move(said));
}

// A screen reader names each cell by its place and symbol ("vakje 3, rij 1:
// 7"), counting columns and rows from the top left of the grid as shown, and
// the red symbol by the question it repeats.
void MainWindow::nameForScreenReaders()
{
    const int cellCount = m_series.cellCount();
    const int hiddenRows = (50 - cellCount) / 5;
    for (int vak = 0; vak < cellCount; ++vak) {
        const L::CellPlace& place = L::cellPlaces()[vak];
        const int column = (place.left - L::cellPlaces()[29].left) / L::CellStep + 1;
        const int row = (place.top - L::cellPlaces()[29].top) / L::CellStep + 1 - hiddenRows;
        m_txtTeken[vak]->setAccessibleName(
            QStringLiteral("vakje %1, rij %2: %3").arg(column).arg(row).arg(m_txtTeken[vak]->text()));
    }
    m_lblKwolte->setAccessibleName(SpokenTexts::question(m_lblKwolte->text()));
}

void MainWindow::check(CheckCause cause)
{
    // Both ways into the check close the answering first (the Verdict phase).
    const Verdict verdict = m_series.check(m_txtAntwoord->text(), cause);
    Q_EMIT exerciseJudged(verdict);  // kept before anything can keep the child waiting
    showVerdict(verdict);

    if (!verdict.lastOfSeries) {
        volgendeOefening();
    } else {
        m_dialogs.message(this, AnswerTexts::end(QString::number(Series::Length)), AnswerTexts::EndTitle,
                          BoxIcon::Information);
        m_series.finish();
    }
    Q_EMIT exerciseChecked(m_series.score(), m_series.level());
}

void MainWindow::showVerdict(const Verdict& verdict)
{
    if (m_settings.sounds) {
        m_sounds.playSync(verdict.right ? m_goedWav : m_foutWav);
        // Said after the right or wrong sound has ended, while the box is open.
        m_speaker.say(verdict.right ? SpokenTexts::right() : SpokenTexts::wrong(verdict.count.toInt()));
    }
    m_imgControle->show();
    m_imgControle->setPicture(verdict.right ? m_rightMark : m_wrongMark);
    m_imgControle->setAccessibleName(verdict.right ? QStringLiteral("goed") : QStringLiteral("fout"));

    if (verdict.right) {
        m_dialogs.message(this, AnswerTexts::right(), AnswerTexts::RightTitle, BoxIcon::Information);
    } else {
        markTargetCells();
        // Over the big picture, so the box never hides a marked cell.
        m_dialogs.message(m_img02, AnswerTexts::wrong(verdict.timeUp, verdict.symbol, verdict.count),
                          AnswerTexts::WrongTitle, BoxIcon::Exclamation);
    }
}

// After a wrong answer the cells that hold the symbol are framed until the
// next exercise, so the child sees where they were.
void MainWindow::markTargetCells()
{
    QList<QRect> cells;
    const Grid& grid = m_series.grid();
    for (int vak = 0; vak < m_series.cellCount() && vak < grid.cells.size(); ++vak) {
        if (grid.cells.at(vak) == grid.symbol)
            cells << m_txtTeken[vak]->geometry();
    }
    m_marks->mark(cells);
}

void MainWindow::tmrTitelTick()
{
    TickGuard guard(m_titelBusy);
    if (!guard)
        return;
    setWindowTitle(m_marquee.tick());
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    // Only a click on the window's own surface counts, not one on a control.
    const QWidget* hit = childAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && (!hit || hit == m_stage))
        Q_EMIT surfaceClicked();
    QWidget::mousePressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!divertDesktopClose(event, [this] { Q_EMIT imgSluitenClicked(); }))
        QWidget::closeEvent(event);
}

// Nobody can answer while the window is out of sight (behind the agreement
// window, minimised): the countdown waits and goes on where it stood.
void MainWindow::hideEvent(QHideEvent* event)
{
    m_series.pauseCountdown();
    QWidget::hideEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    m_series.resumeCountdown();
    QWidget::showEvent(event);
}

// Minimised is out of sight too, for the moment until it comes back.
void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState() & Qt::WindowMinimized)
            m_series.pauseCountdown();
        else if (isVisible())
            m_series.resumeCountdown();
    }
    QWidget::changeEvent(event);
}

} // namespace kwolte
#include "moc_MainWindow.cpp"

#include "Program.h"

#include <QUuid>

#include "Desktop.h"
#include "Dialogs.h"
#include "ExerciseLog.h"
#include "GoodbyeWindow.h"
#include "HelpWindow.h"
#include "InputHold.h"
#include "IntroWindow.h"
#include "MainWindow.h"
#include "MainWindowLayout.h"
#include "MediaPlayer.h"
#include "MusicHostWindow.h"
#include "NumberPad.h"
#include "ScoreStore.h"
#include "ScoreWorker.h"
#include "SoundEffects.h"
#include "TopTenWindow.h"

#include <QPointer>
#include <QUuid>

// Resources compiled into a static library must be pulled in by name.
static void initResources()
{
    Q_INIT_RESOURCE(texts);
}

namespace kwolte {

const QString Program::NameTitle = QStringLiteral("JE NAAM IS ...");

QString Program::namePrompt()
{
    return QStringLiteral("Vul even je naam in. (maximum 15 tekens a.u.b.)\n\n"
                          "Gebruik in dit scherm even de knop 'HELP'\n"
                          "voor iets meer uitleg bij dit programma.");
}

Program::Program(ProgramServices services)
    : m_s(std::move(services)),
      m_store(std::make_unique<ScoreStore>(m_s.paths, m_s.scoreUserFolder)),
      m_scores(std::make_unique<ScoreWorker>(*m_store, this,
                                             [this](const QStringList& lines) {
                                                 if (m_topTen.isOpen())
                                                     m_topTen.window()->setLines(lines);
                                             })),
      m_music([this] { return new MusicHostWindow(m_s.paths, m_s.makePlayer(), m_s.start.music); }),
      m_topTen([this] {
          auto* w = new TopTenWindow(*m_store);
          connect(w, &TopTenWindow::closeClicked, this, &Program::topTenClosed);
          return w;
      }),
      m_goodbye([this] { return new GoodbyeWindow(m_s.paths, m_player.name, m_s.desktop); }),
      m_help([this] {
          auto* w = new HelpWindow(m_s.paths);
          connect(w, &HelpWindow::closeRequested, this, &Program::closeHelp);
          return w;
      }),
      m_agreement([this] {
          auto* w = new AgreementWindow(m_s.desktop, m_s.maker);
          connect(w, &AgreementWindow::akkoordClicked, this, &Program::akkoord);
          return w;
      }),
      m_main([this] { return makeMainWindow(); }),
      m_intro([this] {
          auto* w = new IntroWindow;
          connect(w, &IntroWindow::timeUp, this, &Program::startUp);
          return w;
      })
{
    initResources();
    MainWindowLayout::registerDesignPictures();  // the intro shows the logo before the main window exists
}

Program::~Program() = default;

MainWindow* Program::makeMainWindow()
{
    auto* w = new MainWindow(m_s.paths, m_s.dialogs, m_s.random, m_s.sounds, m_s.speaker, m_s.start.game);
    w->numberPad().setChoice(m_s.start.pad);
    connect(w, &MainWindow::imgInfoClicked, this, &Program::showAgreement);
    connect(w, &MainWindow::imgHelpClicked, this, &Program::showHelp);
    connect(w, &MainWindow::imgSluitenClicked, this, &Program::exitSequence);
    connect(w, &MainWindow::surfaceClicked, this, &Program::surfaceClick);
    const auto newSeries = [this] {
        m_scores->startSeries();
        m_series = QUuid::createUuid().toString(QUuid::WithoutBraces);
    };
    connect(w, &MainWindow::seriesStarted, this, newSeries);
    connect(w, &MainWindow::exerciseJudged, this, &Program::recordExercise);
    connect(w, &MainWindow::exerciseChecked, this, &Program::recordScore);
    connectMusic(w);
    // The window's Load ran in its constructor, before the connections.
    newSeries();
    return w;
}

void Program::connectMusic(MainWindow* main)
{
    connect(main, &MainWindow::tuneChosen, this, [this](const QString& tag) { m_music.get()->setChosenTune(tag); });
    connect(main, &MainWindow::musicToggled, this, [this] { m_music.get()->wisselMuziek(); });
    connect(main, &MainWindow::musicChoiceMade, this, [this] { m_music.get()->kiesMuziek(); });
}

void Program::recordScore(int score, int level)
{
    m_scores->recordCheck(m_player.name, score, level);
}

void Program::waitForScores()
{
    m_scores->waitUntilTried();
}

void Program::recordExercise(const Verdict& v)
{
    ExerciseRecord e;
    e.child = m_player.name.trimmed();  // the top ten keeps it as typed
    e.playedAt = QDateTime::currentDateTimeUtc();
    e.series = m_series;
    e.number = v.number;
    e.symbols = v.symbols;
    e.cells = v.cells;
    e.timeLimit = v.timeLimit;
    e.symbol = v.symbol;
    e.trueCount = v.count.toInt();
    if (!v.answer.isEmpty())
        e.answer = v.answer;
    e.right = v.right;
    e.points = v.points;
    e.tookMs = v.tookMs;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.klass = m_s.start.className;
    m_s.history.record(e);
}

void Program::start() { m_intro.show(); }

void Program::startUp()
{
    // Creating the music window runs its Load, which starts the start tune
    // (unless a parent chose to start without music).
    MusicHostWindow* music = m_music.get();
    if (m_s.start.music) {
        music->startMuziek();
        music->wisselMuziek();
        music->wisselMuziek();
    }

    MainWindow* main = m_main.showMaximized();  // its Load runs first, before it is drawn

    {
        // Keys typed quickly after the name reach the main window only once the name is kept.
        InputHold hold(main);
        const QString typed = m_s.dialogs.input(main, namePrompt(), NameTitle);
        m_player.name = typed.isEmpty() ? QStringLiteral("vriendje") : typed;
    }

    m_intro.close();
}

void Program::showAgreement()
{
    m_agreement.showMaximized();
    m_main.hide();
}

void Program::akkoord()
{
    if (m_main.isOpen())
        m_main.show();  // as it was: same series, same state
    m_agreement.close();
}

void Program::showHelp()
{
    if (!m_help.isOpen() && !HelpWindow::checkHelpFile(m_s.paths, m_s.dialogs, m_main.window()))
        return;
    m_help.show();
}

void Program::surfaceClick() { closeHelp(); }

// However it goes, the keyboard goes back to the main window, to the control
// that had it there; no window manager is needed for that.
void Program::closeHelp()
{
    if (!m_help.isOpen())
        return;
    m_help.close();
    if (m_main.isOpen() && m_main.window()->isVisible())
        m_main.window()->activateWindow();
}

void Program::exitSequence()
{
    if (m_exiting)
        return;  // the question is already open
    m_exiting = true;
    // The clock waits while the child answers; a question closed without an
    // answer (Escape, the title bar) was a mistake: the game goes on as it was.
    QPointer<MainWindow> main = m_main.window();
    if (main)
        main->series().pauseCountdown(Series::ExitQuestion);
    const BoxAnswer answer =
        m_s.dialogs.message(main, QStringLiteral("Wil je de 10 hoogste scores zien ?"),
                            QStringLiteral("EINDE van ") + AppTitle + QStringLiteral("."), BoxIcon::Information,
                            BoxButtons::YesNo);
    if (answer == BoxAnswer::Cancelled) {
        if (main)
            main->series().resumeCountdown(Series::ExitQuestion);
        m_exiting = false;
        return;
    }
    if (answer == BoxAnswer::Yes) {
        m_topTen.show();
    } else {
        m_goodbye.showMaximized();
    }
    m_help.close();
    m_main.close();
}

void Program::topTenClosed()
{
    m_goodbye.showMaximized();
    m_topTen.close();
}

void Program::shutdown()
{
    m_music.destroy();  // its Unload stops the tune
    m_scores->finish();  // a check that waited for another copy's save
}

} // namespace kwolte
#include "moc_Program.cpp"

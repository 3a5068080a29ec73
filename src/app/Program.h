#pragma once

#include "AgreementWindow.h"
#include "AppInfo.h"
#include "SingleWindow.h"
#include "StartSettings.h"

#include <QObject>

#include <functional>
#include <memory>

namespace kwolte {

class Dialogs;
class Desktop;
class ExerciseLog;
class GoodbyeWindow;
class HelpWindow;
class IntroWindow;
class MainWindow;
class MediaPlayer;
class MusicHostWindow;
class RandomSource;
class ScoreStore;
class ScoreWorker;
class SoundEffects;
class Speaker;
class TopTenWindow;
struct Verdict;

// Everything the program needs from outside, so tests can hand in fakes.
struct ProgramServices {
    AppPaths paths;
    Dialogs& dialogs;
    Desktop& desktop;
    RandomSource& random;
    SoundEffects& sounds;
    Speaker& speaker;
    std::function<std::unique_ptr<MediaPlayer>()> makePlayer;
    MakerAddresses maker;
    QString scoreUserFolder;  // empty: the user's data folder
    ExerciseLog& history;     // every judged exercise goes there
    StartSettings start = {}; // what the game starts with
};

// Owns every window (each at most once) and moves the player between them:
// intro, start-up, main window, agreement, help, exit question, top ten, goodbye.
class Program : public QObject {
    Q_OBJECT
public:
    explicit Program(ProgramServices services);
    ~Program() override;

    // Shows the intro window alone; its first tick runs startUp().
    void start();
    void startUp();

    // After every judged exercise: the score sequence on the top-ten file, on
    // the scores' own thread; the top-ten list is refreshed when its window is
    // open once the check is saved.
    void recordScore(int score, int level);
    // As soon as an exercise is judged: into the play history.
    void recordExercise(const Verdict& verdict);

    // The flow from the main window.
    void showAgreement();
    void akkoord();
    void showHelp();
    void surfaceClick();
    void closeHelp();
    void exitSequence();
    void topTenClosed();

    // Closes the music window, which stops the tune, and saves the checks that
    // still wait for the top ten's lock, or keeps them for the next start
    // (within ScoreWorker::FinishWaitMs); the last thing before the end.
    void shutdown();

    // Waits until every check so far has been tried once; for tests.
    void waitForScores();

    const Player& player() const { return m_player; }
    SingleWindow<IntroWindow>& intro() { return m_intro; }
    SingleWindow<MainWindow>& main() { return m_main; }
    SingleWindow<AgreementWindow>& agreement() { return m_agreement; }
    SingleWindow<HelpWindow>& help() { return m_help; }
    SingleWindow<TopTenWindow>& topTen() { return m_topTen; }
    SingleWindow<GoodbyeWindow>& goodbye() { return m_goodbye; }
    SingleWindow<MusicHostWindow>& music() { return m_music; }

    static QString namePrompt();
    static const QString NameTitle;

private:
    MainWindow* makeMainWindow();
    void connectMusic(MainWindow* main);

    ProgramServices m_s;
    Player m_player;
    QString m_series;  // the play history's name for the series on screen
    std::unique_ptr<ScoreStore> m_store;
    std::unique_ptr<ScoreWorker> m_scores;
    bool m_exiting = false;

    SingleWindow<MusicHostWindow> m_music;
    SingleWindow<TopTenWindow> m_topTen;
    SingleWindow<GoodbyeWindow> m_goodbye;
    SingleWindow<HelpWindow> m_help;
    SingleWindow<AgreementWindow> m_agreement;
    SingleWindow<MainWindow> m_main;
    SingleWindow<IntroWindow> m_intro;
};

} // namespace kwolte

#pragma once

#include "AppInfo.h"
#include "ControlTable.h"
#include "Marquee.h"
#include "Series.h"
#include "Settings.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kwolte {

class AnimGif;
class CellDots;
class CellMarks;
class Dialogs;
class ImageBox;
class MusicPanel;
class NumberPad;
class RandomSource;
class SettingsPanel;
class Stage;
class SoundEffects;
class Speaker;

// frmKwolte: the exercise screen. It shows the series (grid, question, score,
// countdown bar, verdicts and their boxes) and scrolls its caption; its two
// panels (SettingsPanel, MusicPanel) are classes of their own over the same
// table of controls. What the player asks of the rest of the program leaves it
// as signals.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // The option buttons start as `start` says (the design's defaults unless
    // a parent chose others).
    MainWindow(const AppPaths& paths, Dialogs& dialogs, RandomSource& random, SoundEffects& sounds,
               Speaker& speaker, const Settings& start = Settings(), QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's Load: a new series on the start screen.
    void load();

    const ControlSet& controls() const { return m_c; }
    template <class T = QWidget>
    T* control(const char* name) const { return m_c.get<T>(QString::fromLatin1(name)); }

    const Series& series() const { return m_series; }
    Series& series() { return m_series; }
    const Settings& settings() const { return m_settings; }
    const CellMarks& cellMarks() const { return *m_marks; }
    const CellDots& cellDots() const { return *m_dots; }
    NumberPad& numberPad() { return *m_pad; }
    AnimGif& animGif() { return *m_animGif; }
    QTimer& tmrTitel() { return m_tmrTitel; }
    void tmrTitelTick();
    const QString& caption() const { return m_marquee.text(); }

Q_SIGNALS:
    void imgInfoClicked();
    void imgHelpClicked();
    void imgSluitenClicked();
    void surfaceClicked();           // the window's own surface, not a control
    void tuneChosen(const QString& tag);  // an option of the music panel
    void musicToggled();             // the music icon: on / off
    void musicChoiceMade();          // "O.K." of the music panel
    void seriesStarted();            // Load began a new series
    void exerciseChecked(int score, int level);  // after every judged exercise
    void exerciseJudged(const kwolte::Verdict& verdict);  // as soon as it is judged, before its box

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void connectControls();
    void loadDesignPictures();
    QPixmap picture(const QString& file) const;  // from Beeld; missing is fatal

    void followPhase(Series::Phase phase);
    void showScore(int score, int judged);
    void verbergOefening();
    void toonOefening();
    void volgendeOefening();
    void showExercise();
    void check(CheckCause cause);
    void showVerdict(const Verdict& verdict);
    void markTargetCells();
    void speakQuestion(bool again);
    void nameForScreenReaders();
    void showControls(std::initializer_list<const char*> names, bool visible);

    AppPaths m_paths;
    Dialogs& m_dialogs;
    SoundEffects& m_sounds;
    Speaker& m_speaker;
    Settings m_settings;
    Series m_series;
    Stage* m_stage = nullptr;  // the play area, holding every control
    ControlSet m_c;

    QLineEdit* m_txtAntwoord;
    QLabel* m_lblKwolte;
    QLabel* m_lblScore;
    QLabel* m_lblMaxScore;
    QPushButton* m_cmdStarten;
    QPushButton* m_cmdControleer;
    QPushButton* m_cmdOpnieuw;
    QProgressBar* m_prgBar1;
    ImageBox* m_img01;
    ImageBox* m_img02;
    ImageBox* m_img03;
    ImageBox* m_imgControle;
    QLabel* m_txtTeken[50];
    CellMarks* m_marks;
    SettingsPanel* m_settingsPanel = nullptr;
    MusicPanel* m_musicPanel = nullptr;
    CellDots* m_dots;   // the child's own counting help
    NumberPad* m_pad;   // answering with a finger

    Marquee m_marquee;
    QPixmap m_rightMark;  // the design's imgGoed and imgFout
    QPixmap m_wrongMark;
    QByteArray m_goedWav;
    QByteArray m_foutWav;
    QTimer m_tmrTitel;
    bool m_titelBusy = false;
    unsigned m_questionsAsked = 0;
    std::unique_ptr<AnimGif> m_animGif;
};

} // namespace kwolte

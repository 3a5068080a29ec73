#pragma once

#include "AppInfo.h"
#include "ControlTable.h"
#include "Countdown.h"
#include "GridBuilder.h"
#include "MainWindowHooks.h"
#include "Marquee.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kwolte {

class AnimGif;
class Dialogs;
class ImageBox;
class RandomSource;

// frmKwolte: the exercise screen. It carries the state of a series, builds the
// grids, judges the answers and runs the countdown and the caption marquee.
// Everything outside the series goes through its hooks and signals.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(const AppPaths& paths, Dialogs& dialogs, RandomSource& random, MainWindowHooks hooks,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's Load: resets the series and shows the start screen.
    void load();
    void verbergOefening();
    void toonOefening();
    void volgendeOefening();

    // Event handlers, callable from tests.
    void cmdStartenClick();
    void cmdOpnieuwClick();
    void cmdControleerClick();
    void imgInstellenClick();
    void cmdInstellenClick();
    void imgMuziek2Click();
    void optMuziekClick(int index);
    void cmdMuziekKeuzeClick();
    void tmrTijd2Tick();
    void tmrTitelTick();

    const ControlSet& controls() const { return m_c; }
    template <class T>
    T* control(const char* name) const { return m_c.get<T>(QString::fromLatin1(name)); }
    QWidget* control(const char* name) const { return m_c[QString::fromLatin1(name)]; }

    QTimer& tmrTitel() { return m_tmrTitel; }
    QTimer& tmrTijd2() { return m_tmrTijd2; }
    AnimGif& animGif() { return *m_animGif; }

    int intScore() const { return m_intScore; }
    int intOefeningen() const { return m_intOefeningen; }
    int intNiveau() const { return m_intNiveau; }
    int intWinter() const { return m_intWinter; }
    int intSneeuw() const { return m_intSneeuw; }
    const Countdown& countdown() const { return m_countdown; }
    const QString& strTitel() const { return m_marquee.text(); }

Q_SIGNALS:
    void imgInfoClicked();
    void imgHelpClicked();
    void imgSluitenClicked();
    void surfaceClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectControls();
    void loadDesignPictures();
    QPixmap picture(const QString& file) const;  // from Beeld; missing is fatal
    void showGrid(const Grid& grid, int cellCount);
    void judge(bool right);
    bool isSelected(const char* option) const;

    AppPaths m_paths;
    Dialogs& m_dialogs;
    RandomSource& m_random;
    MainWindowHooks m_hooks;
    ControlSet m_c;

    // Controls used all the time.
    QLineEdit* m_txtAntwoord;
    QLineEdit* m_txtKwolte;
    QLineEdit* m_txtOpdracht;
    QLineEdit* m_txtOpdracht2;
    QLineEdit* m_txtKwolteOef;
    QLineEdit* m_txtAnimGif;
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
    QLineEdit* m_txtTeken[50];

    // The series.
    Marquee m_marquee;
    int m_intWinter = 1;
    int m_intSneeuw = 1;
    int m_intNiveau = 1;
    int m_intOefeningen = 0;
    int m_intScore = 0;
    QByteArray m_strGoedWav;
    QByteArray m_strFoutWav;
    Countdown m_countdown;

    QTimer m_tmrTitel;
    QTimer m_tmrTijd2;
    bool m_tijdBusy = false;
    bool m_titelBusy = false;
    std::unique_ptr<AnimGif> m_animGif;
};

} // namespace kwolte

#pragma once

#include "AppInfo.h"
#include "ControlTable.h"
#include "HelpScroller.h"

#include <QWidget>

class QPushButton;
class QTimer;

namespace kwolte {

class Dialogs;
class ImageBox;

// frmHelp: the explanation text scrolls up over a blue gradient, one pixel every
// 100 ms. "Sluiten" stays hidden until the whole text has gone by once; then the
// text starts again from the bottom and the button stays.
//
// The constructor is the window's Load: it runs the opening sequence and starts
// the scroll. Closing is the window registry's work: Sluiten, Escape and the
// desktop's close (Alt+F4, the title bar) stop the scroll and ask for it with
// closeRequested().
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const AppPaths& paths, QWidget* parent = nullptr);

    // Whether Data/Help.txt can be read. Asked before the window is made: without
    // the file there is no help window and the game goes on.
    static bool helpFileAvailable(const AppPaths& paths);
    // helpFileAvailable(), telling the player in a box when it is not.
    static bool checkHelpFile(const AppPaths& paths, Dialogs& dialogs, QWidget* parent);
    static QString missingFileTitle();
    static QString missingFileText();

    // The tick of tmrVeld: one frame of the scroll.
    void tickVeld();

Q_SIGNALS:
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool openingSequence();
    void clickEinde();

    AppPaths m_paths;
    HelpScroller m_scroller;  // picBuffer and picBackBuffer, and the frame for picEinde
    ControlSet m_controls;
    ImageBox* m_picEinde;
    QPushButton* m_cmdEinde;
    QTimer* m_tmrVeld;
    bool m_tickBusy = false;
};

} // namespace kwolte

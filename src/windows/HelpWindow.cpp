#include "HelpWindow.h"

#include "DesktopClose.h"
#include "Dialogs.h"
#include "HelpText.h"
#include "ImageBox.h"
#include "TickGuard.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace kwolte {

namespace {

// The design, in twips. picBuffer and picBackBuffer lie under picEinde; they are
// the scroller's images, never shown.
const std::vector<ControlSpec>& design()
{
    static const std::vector<ControlSpec> rows = {
        {"picEinde", Kind::Image, 0, 0, 8415, 4215},
        {"cmdEinde", Kind::Button, 3720, 4320, 1215, 495, NoColour, 0xFF00FFFFu, {"Arial", 15.75},
         "Sluiten", Hidden},
    };
    return rows;
}

constexpr int ScrollInterval = 100;  // ms

} // namespace

HelpWindow::HelpWindow(const AppPaths& paths, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_paths(paths)
{
    setWindowTitle(QStringLiteral("-"));
    setFixedSize(pxSize(8415, 4920));
    setBackColour(this, Colours::LightGrey);

    m_controls = buildControls(this, design());
    m_picEinde = m_controls.get<ImageBox>(QStringLiteral("picEinde"));
    m_scroller.setScale(devicePixelRatioF());
    m_picEinde->setPicture(m_scroller.frame());  // black until the first tick
    m_cmdEinde = m_controls.get<QPushButton>(QStringLiteral("cmdEinde"));
    connect(m_cmdEinde, &QPushButton::clicked, this, &HelpWindow::clickEinde);

    m_tmrVeld = new QTimer(this);
    m_tmrVeld->setObjectName(QStringLiteral("tmrVeld"));
    connect(m_tmrVeld, &QTimer::timeout, this, &HelpWindow::tickVeld);

    // The file was there when the window was asked for; should it have gone since,
    // the window does what a restart without the file does: no scroll, and the
    // button to close it.
    if (!openingSequence())
        m_cmdEinde->show();
}

bool HelpWindow::helpFileAvailable(const AppPaths& paths)
{
    QFile file(HelpText::path(paths));
    return file.open(QIODevice::ReadOnly);
}

bool HelpWindow::checkHelpFile(const AppPaths& paths, Dialogs& dialogs, QWidget* parent)
{
    if (helpFileAvailable(paths))
        return true;
    dialogs.message(parent, missingFileText(), missingFileTitle(), BoxIcon::Exclamation);
    return false;
}

QString HelpWindow::missingFileTitle()
{
    return QStringLiteral("OEPS ! EEN FOUT !");
}

QString HelpWindow::missingFileText()
{
    return QStringLiteral("Het hulpbestand Help.txt is niet gevonden\n"
                          "in de map Data bij het programma.\n"
                          "De uitleg kan nu niet getoond worden,\n"
                          "maar je kan gewoon verder spelen !");
}

// The window's Load, run again by the tick at the end of every pass. Without a
// readable help file it stops after clearing the buffer, as the steps that need
// the text cannot run: the timer stays as it was and the button stays hidden.
bool HelpWindow::openingSequence()
{
    setWindowTitle(QStringLiteral("  UITLEG  bij  ") + AppTitle + QLatin1Char('.'));
    move(px(3000), px(2400));
    m_scroller.clearBuffer();
    const std::optional<QStringList> lines = HelpText::read(HelpText::path(m_paths));
    if (!lines)
        return false;
    m_scroller.setLines(*lines);
    m_scroller.resetOffset();
    m_scroller.paintBackground();
    m_tmrVeld->start(ScrollInterval);
    m_cmdEinde->hide();
    return true;
}

void HelpWindow::tickVeld()
{
    TickGuard guard(m_tickBusy);
    if (!guard)
        return;
    m_scroller.tick([this] {
        // The timer is off while the opening sequence runs, which starts it again;
        // a restart that finds no file leaves it off, so the scroll stops here.
        m_tmrVeld->stop();
        openingSequence();
        m_cmdEinde->show();
    });
    m_picEinde->setPicture(m_scroller.frame());
}

void HelpWindow::clickEinde()
{
    m_tmrVeld->stop();
    Q_EMIT closeRequested();
}

// Escape, Alt+F4 and the title bar's close ask for what Sluiten does, shown
// or not: a child must never be left with a window that will not go.
void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        clickEinde();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::closeEvent(QCloseEvent* event)
{
    if (!divertDesktopClose(event, [this] { clickEinde(); }))
        QWidget::closeEvent(event);
}

} // namespace kwolte
#include "moc_HelpWindow.cpp"

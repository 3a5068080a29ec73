/*
 * Says goodbye to the player by name, with a picture, and then ends the program. The constructor
 * builds the controls from a table, fills in what the table leaves open (the thanks on separate
 * lines, the name, the picture) and starts a one-shot timer. Its tick asks the Desktop to end the
 * program, so the window depends on a running event loop.
 */
#include "GoodbyeWindow.h"

#include "Desktop.h"
#include "DesktopClose.h"
#include "GameWindow.h"
#include "ImageBox.h"
#include "Pictures.h"
#include "Stage.h"
#include "Twips.h"

#include <QLabel>
#include <QRegularExpression>

namespace kwolte {

namespace {

using namespace Colours;

const QString Thanks = QStringLiteral("Vond je het de moeite waard ?") + QString(18, QLatin1Char(' ')) +
                       QStringLiteral("Fijn zo !") + QString(16, QLatin1Char(' ')) +
                       QStringLiteral("Bedankt voor je moeite en ...") + QString(10, QLatin1Char(' ')) +
                       QStringLiteral("tot een volgende keer !");

// The spaces between the phrases were meant to push each phrase onto a line
// of its own; a label that wraps by words would break them anywhere.
QString phrasesOnLines(const QString& text)
{
    // Single spaces inside a phrase stay, since only runs of two or more are split on: the gaps of
    // 18, 16 and 10 spaces in Thanks each become one newline, which gives four lines.
    return text.split(QRegularExpression(QStringLiteral(" {2,}"))).join(QLatin1Char('\n'));
}

std::vector<ControlSpec> rows()
{
    return {
        {"imgEinde", Kind::Image, 3240, 120, 5655, 5535, NoColour, NoColour, {}, "", Stretch},
        {"Label2", Kind::Label, 3960, 5760, 1815, 495, DarkBlue, NoColour, {"Arial", 20.25, true}, "Bedankt,",
         Transparent},
        {"lblNaam", Kind::Label, 5880, 5760, 1590, 480, Red, NoColour, {"Arial", 20.25, true}, "vriendje",
         Centred | AutoSize | Transparent},
        {"Label1", Kind::Label, 3960, 6360, 4815, 1455, DarkBlue, NoColour, {"Arial", 15.75, true}, "",
         Transparent},
    };
}

} // namespace

GoodbyeWindow::GoodbyeWindow(const AppPaths& paths, const QString& playerName, Desktop& desktop,
                             QWidget* parent)
    : QWidget(parent, GameWindowFlags), m_desktop(desktop)
{
    setUpGameWindow(this, QStringLiteral("frmEinde"), QStringLiteral("-"), LightGrey, 15630, 10905);

    m_c = buildControls(new Stage(this), rows());
    auto* thanks = m_c.get<QLabel>(QStringLiteral("Label1"));
    thanks->setText(phrasesOnLines(Thanks));
    // As tall and wide as its lines need in whatever font the zoom gives it.
    thanks->resize(thanks->size().expandedTo(thanks->sizeHint()).expandedTo(screenTextSize(thanks)));

    // Load: caption, name, picture.
    setWindowTitle(QStringLiteral("  ") + AppTitle + QStringLiteral("."));
    auto* naam = m_c.get<QLabel>(QStringLiteral("lblNaam"));
    naam->setText(playerName.isEmpty() ? QStringLiteral("vriendje") : playerName);
    // The row's width of 1590 was chosen for "vriendje"; a longer name needs the label resized
    // after its text is set.
    naam->adjustSize();
    const QString picture = paths.dataFile(QStringLiteral("Beeld"), QStringLiteral("winter0.gif"));
    m_c.get<ImageBox>(QStringLiteral("imgEinde"))->setPicture(readNeededPicture(picture));

    // Counts from construction, not from the moment the window is shown. Being single-shot, it
    // asks for the end once, even if ending takes longer than the interval.
    m_timer1.setInterval(3500);
    m_timer1.setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, &GoodbyeWindow::timer1Tick);
    m_timer1.start();
}

void GoodbyeWindow::timer1Tick() { m_desktop.endProgram(); }

void GoodbyeWindow::closeEvent(QCloseEvent* event)
{
    // QWidget's handler, which accepts the event and lets the window close, runs only when the
    // close was not diverted.
    if (!divertDesktopClose(event))
        QWidget::closeEvent(event);
}

} // namespace kwolte
#include "moc_GoodbyeWindow.cpp"

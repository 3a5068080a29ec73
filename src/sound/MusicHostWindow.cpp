/*
 * Holds the text field with the chosen tune number and drives one player, which it owns, through
 * the muziek routines. The constructor builds the field, then either only loads the start tune or
 * starts it and toggles twice. Later kiesMuziek() hands the field's text on as it stands. Closing
 * the window and destroying it both go through unload().
 */
#include "MusicHostWindow.h"

#include "ControlTable.h"
#include "Muziek.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QLineEdit>

namespace kwolte {

namespace {

const std::vector<ControlSpec>& design()
{
    static const std::vector<ControlSpec> rows = {
        {"txtMuziek", Kind::TextBox, 240, 240, 1215, 285, NoColour, NoColour, {}, "7"},
    };
    return rows;
}

} // namespace

MusicHostWindow::MusicHostWindow(const AppPaths& paths, std::unique_ptr<MediaPlayer> player, bool play,
                                 QWidget* parent)
    : QWidget(parent), m_paths(paths), m_player(std::move(player))
{
    setWindowTitle(QStringLiteral("MUZIEK"));
    resize(pxSize(1935, 1005));
    const ControlSet controls = buildControls(this, design());
    m_txtMuziek = controls.get<QLineEdit>(QStringLiteral("txtMuziek"));

    // Load. With a player that reports its state at once this starts, stops
    // and starts again; with one that reports neither, the tune plays on.
    if (!play) {
        // The file is set all the same, so a later wisselMuziek() on a stopped player has a tune
        // to start.
        m_player->setFileName(muziek::tunePath(m_paths, muziek::StartTune));
        return;
    }
    startMuziek();
    wisselMuziek();
    wisselMuziek();
}

MusicHostWindow::~MusicHostWindow()
{
    unload();
}

void MusicHostWindow::closeEvent(QCloseEvent* event)
{
    unload();
    QWidget::closeEvent(event);
}

// Runs on close and again on destruction; the second time a player that no longer plays is left
// alone.
void MusicHostWindow::unload()
{
    if (m_player->playState() == MediaPlayer::Playing)
        m_player->stop();
}

void MusicHostWindow::setChosenTune(const QString& tag)
{
    m_txtMuziek->setText(tag);
}

QString MusicHostWindow::chosenTune() const
{
    return m_txtMuziek->text();
}

void MusicHostWindow::startMuziek()
{
    muziek::startMuziek(*m_player, m_paths);
}

void MusicHostWindow::wisselMuziek()
{
    muziek::wisselMuziek(*m_player);
}

void MusicHostWindow::kiesMuziek()
{
    muziek::kiesMuziek(*m_player, m_paths, m_txtMuziek->text());
}

} // namespace kwolte

#include "MusicHostWindow.h"

#include "Muziek.h"
#include "Twips.h"

#include <QCloseEvent>

namespace kwolte {

MusicHostWindow::MusicHostWindow(const AppPaths& paths, std::unique_ptr<MediaPlayer> player, bool play,
                                 QWidget* parent)
    : QWidget(parent), m_paths(paths), m_player(std::move(player))
{
    setWindowTitle(QStringLiteral("MUZIEK"));
    resize(pxSize(1935, 1005));

    // Load. With a player that reports its state at once this starts, stops
    // and starts again; with one that reports neither, the tune plays on.
    if (!play) {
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

void MusicHostWindow::unload()
{
    if (m_player->playState() == MediaPlayer::Playing)
        m_player->stop();
}

void MusicHostWindow::setChosenTune(const QString& tag)
{
    m_chosenTune = tag;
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
    muziek::kiesMuziek(*m_player, m_paths, m_chosenTune);
}

} // namespace kwolte
#include "moc_MusicHostWindow.cpp"

#pragma once

#include "AppInfo.h"
#include "MediaPlayer.h"

#include <QWidget>

#include <memory>

namespace kwolte {

// frmMuziek: the hidden window that holds the media player and the number of
// the tune chosen in the music panel ("7" at first). Creating it
// is its Load: it starts the start tune and switches the music twice. Made to
// start silent, it only sets the start tune up, for the music icon to play.
// Destroying or closing it is its Unload: a tune that plays is stopped.
class MusicHostWindow : public QWidget {
    Q_OBJECT
public:
    MusicHostWindow(const AppPaths& paths, std::unique_ptr<MediaPlayer> player, bool play = true,
                    QWidget* parent = nullptr);
    ~MusicHostWindow() override;

    // A click on an option button of the music panel: remember its tag. The
    // music does not change until kiesMuziek().
    void setChosenTune(const QString& tag);

    void startMuziek();
    void wisselMuziek();
    void kiesMuziek();

    MediaPlayer& player() { return *m_player; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void unload();

    AppPaths m_paths;
    std::unique_ptr<MediaPlayer> m_player;
    QString m_chosenTune = QStringLiteral("7");  // a tag of the music panel
};

} // namespace kwolte

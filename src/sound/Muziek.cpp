/*
 * Maps tune numbers to files and turns the window's actions into calls on a MediaPlayer. No play
 * state is kept here, so what a toggle does rests on what playState() answers at that moment.
 */
#include "Muziek.h"

namespace kwolte::muziek {

QString tuneFile(int number)
{
    static const char* const files[] = {
        "wilucome.mid", "ballet.mid",      "highreel.mid", "furelise2.mid",
        "duits.mid",    "singingrain.mid", "pipeswed.mid", "cooleys.mid",
    };
    if (number < FirstTune || number > LastTune)
        return {};
    return QString::fromLatin1(files[number - FirstTune]);
}

QString tunePath(const AppPaths& paths, int number)
{
    const QString file = tuneFile(number);
    return file.isEmpty() ? QString() : paths.dataFile(QStringLiteral("Geluid"), file);
}

void startMuziek(MediaPlayer& player, const AppPaths& paths)
{
    player.setFileName(tunePath(paths, StartTune));
    player.play();
}

void wisselMuziek(MediaPlayer& player)
{
    if (player.playState() == MediaPlayer::Playing) {
        // Returns after stopping, or the second check could find the player stopped and start it
        // again.
        player.stop();
        return;
    }
    // Read again: the player may have moved on in between.
    if (player.playState() == MediaPlayer::Stopped)
        player.play();
}

void kiesMuziek(MediaPlayer& player, const AppPaths& paths, const QString& chosenTune)
{
    player.stop();
    const int number = chosenTune.trimmed().toInt();  // not a number: 0, no tune
    // " 3 " becomes 3 and loads highreel.mid; "9" loads nothing, and play() below goes on with the
    // earlier file.
    if (number >= FirstTune && number <= LastTune)
        player.setFileName(tunePath(paths, number));
    player.setPlayCount(ChosenPlayCount);
    player.play();
}

} // namespace kwolte::muziek

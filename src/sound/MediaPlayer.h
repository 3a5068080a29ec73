#pragma once

#include <QString>

namespace kwolte {

// The media player the background tunes are driven through: the file to play
// next, play, stop, the play state and the play count.
class MediaPlayer {
public:
    static constexpr int Stopped = 0;
    static constexpr int Playing = 2;

    virtual ~MediaPlayer() = default;

    // The file to play next. Its failures (missing, unreadable) are the
    // player's own: it then simply plays nothing.
    virtual void setFileName(const QString& path) = 0;
    // Starts the current file and returns at once; the tune goes on by itself.
    virtual void play() = 0;
    virtual void stop() = 0;
    // Playing (2) while a tune plays, Stopped (0) when stopped; other values
    // are the player's own states in between.
    virtual int playState() = 0;
    // How many times a started tune plays through; starts at 1.
    virtual void setPlayCount(int count) = 0;
};

} // namespace kwolte

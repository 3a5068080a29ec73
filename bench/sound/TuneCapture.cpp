// Plays one tune once through the program's media player and lets SDL's disk
// driver write what came out, so two builds can be compared by ear and by
// numbers (see tune_compare). Run with the disk driver unthrottled:
//
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw SDL_DISKAUDIODELAY=0
//     build/bench/sound/tune_capture data/Geluid/cooleys.mid
//
// The file holds signed 16-bit stereo at the device's rate, which it prints.
// Optional: how many passes. A tune with its rendering beside it plays from
// that; to hear the synthesiser instead, capture a copy of the MIDI file in a
// folder of its own.
#include "AudioDevice.h"
#include "SdlMediaPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>

using namespace kwolte;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tune_capture file.mid [passes]\n");
        return 2;
    }
    auto device = std::make_shared<AudioDevice>();
    SdlMediaPlayer player(device);
    if (argc > 2)
        player.setPlayCount(std::atoi(argv[2]));
    player.setFileName(QString::fromLocal8Bit(argv[1]));
    player.play();
    if (player.playState() != MediaPlayer::Playing) {
        std::fprintf(stderr, "the tune did not start\n");
        return 1;
    }
    std::printf("%d Hz\n", device->rate());
    QElapsedTimer clock;
    clock.start();
    while (player.playState() == MediaPlayer::Playing && clock.elapsed() < 600000)
        QThread::msleep(5);
    player.stop();
    return 0;
}

// Prints what the music costs: the memory that starting it adds, the memory
// that choosing tunes over and over adds, and how long "O.K." holds the
// interface thread to choose the new tune. The shipped tunes play from their
// renderings. Without a sound card SDL's dummy driver stands in (it plays in
// real time into nothing, so SDL_mixer does all its decoding).

#include "ResidentMemory.h"
#include "AudioDevice.h"
#include "DiskAudioOutput.h"
#include "MusicHostWindow.h"
#include "SdlMediaPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>


using namespace kwolte;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString data = QStringLiteral(KWOLTE_SOURCE_DIR "/data");
    const AppPaths paths{data, data};

    // Opening the device as the program would, with the driver SDL picks.
    {
        const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
        QElapsedTimer clock;
        clock.start();
        AudioDevice device;
        const bool open = device.ready();
        std::printf("device open (%s): %.1f ms, %s\n",
                    driver.isEmpty() ? "SDL's choice of driver" : driver.constData(),
                    clock.nsecsElapsed() / 1e6, open ? "opened" : "no device, silent");
    }
    useDummyAudioUnlessSet();

    // The start-up sequence runs with the intro window already shown, so Qt's
    // fonts and styles are in memory before the music starts.
    {
        QLineEdit warmUp;
        warmUp.ensurePolished();
        (void)warmUp.sizeHint();
    }
    const double before = rssMiB();
    auto device = std::make_shared<AudioDevice>();
    MusicHostWindow window(paths, std::make_unique<SdlMediaPlayer>(device));  // Load
    window.startMuziek();  // and the start-up sequence's own calls
    window.wisselMuziek();
    window.wisselMuziek();
    const double started = rssMiB();
    std::printf("memory added by starting the music: %.1f MiB (at most 20 MiB: %s), device %s\n",
                started - before, started - before <= 20 ? "ok" : "TOO MUCH",
                device->isOpen() ? "open" : "not open");

    const char* tags[] = {"5", "1", "2", "7", "4", "3", "6"};
    for (const char* tag : tags) {  // every tune once, so the allocator has seen them all
        window.setChosenTune(QString::fromLatin1(tag));
        window.kiesMuziek();
    }
    const double warm = rssMiB();
    std::vector<double> ms;
    for (int i = 0; i < 100; ++i) {
        window.setChosenTune(QString::fromLatin1(tags[i % 7]));
        QElapsedTimer clock;
        clock.start();
        window.kiesMuziek();
        const bool playing = window.player().playState() == MediaPlayer::Playing;
        ms.push_back(clock.nsecsElapsed() / 1e6);
        if (!playing && device->isOpen())
            std::printf("choice %d did not start playing\n", i);
    }
    const double chosen = rssMiB();
    std::printf("memory growth after choosing a tune 100 times: %.2f MiB (under 1 MiB: %s)\n",
                chosen - warm, chosen - warm < 1 ? "ok" : "TOO MUCH");

    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    // Choosing reads the MIDI file, checks its rendering through (every page)
    // and opens it for SDL_mixer: what the choice costs the interface. The
    // tune plays from the next buffer.
    std::printf("KiesMuziek holds the interface thread: median %.3f ms, mean %.3f ms, max %.3f ms\n",
                ms[ms.size() / 2], sum / double(ms.size()), ms.back());
    return 0;
}

#pragma once

#include "MainWindow.h"
#include "RandomSource.h"
#include "RecordingDialogs.h"
#include "RecordingSounds.h"
#include "RecordingSpeaker.h"

#include <QString>

// The shipped main window, shown, with stand-ins for the desktop: boxes are
// answered at once, sounds and speech only noted, chance from the clock.
struct BenchMainWindow {
    explicit BenchMainWindow(const QString& appDir)
        : window({appDir, appDir}, dialogs, random, sounds, speaker)
    {
        window.show();
    }

    RecordingDialogs dialogs;
    kwolte::ClockRandom random;
    RecordingSounds sounds;
    RecordingSpeaker speaker;
    kwolte::MainWindow window;
};

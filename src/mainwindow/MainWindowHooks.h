#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace kwolte {

// What the main window calls in the other parts of the program. The program
// wires them to the sound, music, top-ten and animation code; tests wire them
// to recorders. An empty hook does nothing.
struct MainWindowHooks {
    std::function<QByteArray(const QString& name)> laadGeluid;
    std::function<void(const QByteArray& wav)> speelGeluid;  // returns when the sound has ended

    std::function<void()> toonScores;
    std::function<void(double score, int niveau)> voegScoreToe;
    std::function<void()> bewaarScores;

    std::function<void(const QString& tag)> kiesMuziekOptie;  // a tune option was clicked
    std::function<void()> wisselMuziek;
    std::function<void()> kiesMuziek;
};

} // namespace kwolte

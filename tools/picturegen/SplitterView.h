#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

namespace kwolte::picturegen {

// How the game sees the animated snowman: it cuts the file at every 00 21 F9,
// puts the file's leading part before each piece and decodes each piece on its
// own onto the whole logical screen; its image controls all cover the same
// place. This mirrors that, so the self-check can look at the frames exactly
// as the child will.
struct SplitFrame {
    int delayMs = 0;
    QImage canvas; // the logical screen, transparent where the frame draws nothing
    QString error; // empty when the piece decoded
};
QVector<SplitFrame> splitLikeTheGame(const QByteArray& file);

// Frames 0 .. last stacked the way the game stacks its image controls.
QImage stackedScreen(const QVector<SplitFrame>& frames, int last);

} // namespace kwolte::picturegen

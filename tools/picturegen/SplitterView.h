#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QVector>

namespace kwolte::picturegen {

// How the game sees the animated snowman: it cuts the file at every 00 21 F9,
// puts the file's leading part before each piece, decodes each piece on its
// own and shifts it by the piece's Image Left/Top. This mirrors that, so the
// self-check can look at the frames exactly as the child will.
struct SplitFrame {
    int delayMs = 0;
    QPoint shift;  // the member's shift: Image Left/Top of frames after the first
    QImage canvas; // the logical screen, transparent where the frame draws nothing
    QString error; // empty when the piece decoded
};
QVector<SplitFrame> splitLikeTheGame(const QByteArray& file);

// Frames 0 .. last stacked the way the game stacks its image controls, cut to
// the size of the first.
QImage stackedScreen(const QVector<SplitFrame>& frames, int last);

} // namespace kwolte::picturegen

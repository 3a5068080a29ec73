#pragma once

#include "FrameFile.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

namespace kwolte {

class Dialogs;
class GifFrameSplitter;
class ImageBox;

// The animated picture beside the grid. An image control shows one still
// picture, so the animation is a control array of ImageBoxes, one per frame,
// stacked so that a later frame lies in front of the earlier ones. laadAnimGif()
// cuts the GIF file into frames and fills the array; every tick of tmrAnimGif
// shows the next frame on top, and after the last one returns to frame 0 alone.
//
// Every member covers member 0's place exactly: each frame's picture is the
// whole logical screen with the frame drawn at its own Image Left/Top and
// see-through elsewhere, so the stack shows what a GIF viewer composes, and
// stretching every member alike keeps it so at any size.
//
// Each member is kept scaled to the size shown, and an overlay shows the whole
// stack up to itself (opaque, as frame 0 of a GIF is), within the part it
// draws: showing the next frame then paints that one box there, once, and
// neither the frames beneath nor the photo behind.
//
// Member 0 belongs to the window's design; the other members are made here as
// its siblings. The object must outlive every call into it (the window owns it).
class AnimGif : public QObject {
    Q_OBJECT
public:
    // pumpEvents lets pending window events run while a file is split; an empty
    // function runs nothing. The real program passes pendingEventsPump().
    AnimGif(ImageBox* member0, Dialogs& dialogs, std::function<void()> pumpEvents,
            QObject* parent = nullptr);

    static std::function<void()> pendingEventsPump();

    // A relative path is taken from the process's working folder, where the
    // short-lived frame file "tmp.gif" is written too when that is the
    // program's own folder (see FrameFile). Backslashes are folder
    // separators. A call arriving while another one is splitting is ignored.
    void laadAnimGif(const QString& fileName);

    // Where frame files may go: programFolder is the program's own folder,
    // the only working folder that takes one.
    void setFrameFilePlaces(const FrameFilePlaces& places) { m_places = places; }

    // Handler of tmrAnimGif's ticks; tests call it directly.
    void tick();

    // The timer object runs only while the animation is enabled with a non-zero
    // interval: an interval of 0 means "no further ticks".
    QTimer& timer() { return m_timer; }
    bool timerEnabled() const { return m_enabled; }
    int timerInterval() const { return m_interval; }

    int memberCount() const { return static_cast<int>(m_members.size()); }
    ImageBox* member(int k) const;  // nullptr when out of range or gone

    int currentFrame() const { return m_currentFrame; }
    int lastFrame() const { return m_lastFrame; }

private:
    bool split(GifFrameSplitter& splitter);
    bool makeFrame(int k, const QByteArray& header, const QByteArray& piece);
    void removeAddedMembers();
    void showFailure();
    void setTimerEnabled(bool enabled);
    void setTimerInterval(int ms);

    QList<QPointer<ImageBox>> m_members;
    Dialogs& m_dialogs;
    std::function<void()> m_pumpEvents;
    FrameFilePlaces m_places;
    QTimer m_timer;
    bool m_enabled = false;
    int m_interval = 0;
    int m_currentFrame = 0;
    int m_lastFrame = 0;
    bool m_loading = false;
    qint64 m_pixelsHeld = 0;  // by the frames split so far
    QImage m_stack;           // the frames split so far, drawn one on the other
    bool m_tickBusy = false;
};

} // namespace kwolte

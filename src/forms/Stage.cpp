/*
 * Holds a fixed-size child at its window's top left or middle, placed when built and again on each
 * resize of the window.
 */
#include "Stage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace kwolte {

namespace {
bool g_centred = false;
} // namespace

Stage::Stage(QWidget* window, const QSize& size) : QWidget(window)
{
    setObjectName(QStringLiteral("stage"));
    resize(size);
    window->installEventFilter(this);
    place();
}

// Moves no stage itself: one already built follows at its window's next resize.
void Stage::setCentred(bool centred) { g_centred = centred; }

bool Stage::centred() { return g_centred; }

bool Stage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    return false;
}

void Stage::place()
{
    if (!g_centred) {
        move(0, 0);
        return;
    }
    const QSize room = parentWidget()->size();
    // In a window 1000 wide a stage of 800 gets x = 100; a smaller window gives 0, not a negative
    // place.
    move(qMax(0, (room.width() - width()) / 2), qMax(0, (room.height() - height()) / 2));
}

void fillAvailableScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        window->setGeometry(screen->availableGeometry());
}

} // namespace kwolte

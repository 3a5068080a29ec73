#include "DesktopClose.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace kwolte {

namespace {

#if QT_CONFIG(xcb)
// The Motif window manager hints, as every X11 window manager reads them.
enum : uint32_t {
    HintsFunctions = 1u << 0,
    HintsDecorations = 1u << 1,
    FuncResize = 1u << 1,
    FuncMove = 1u << 2,
    DecorBorder = 1u << 1,
    DecorResizeHandle = 1u << 2,
    DecorTitle = 1u << 3,
};

void writeMotifHints(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    static const char Name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(Name), Name), nullptr);
    if (!atom)
        return;
    // Moved and resized by the window manager, framed with a title: nothing else.
    const uint32_t hints[5] = {HintsFunctions | HintsDecorations, FuncMove | FuncResize,
                               DecorBorder | DecorResizeHandle | DecorTitle, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom->atom,
                        atom->atom, 32, 5, hints);
    xcb_flush(c);
    std::free(atom);
}
#else
void writeMotifHints(QWidget*) {}
#endif

// Qt writes its own hints whenever it creates the native window; ours follow
// on every show, which comes before the window is mapped.
class MotifHintsWriter final : public QObject {
public:
    explicit MotifHintsWriter(QWidget* window) : QObject(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->testAttribute(Qt::WA_WState_Created))
                writeMotifHints(w);
        }
        return false;
    }
};

} // namespace

void keepTitleBarButtonsAway(QWidget* window)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags &= ~(Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
               Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint | Qt::FramelessWindowHint);
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    window->setWindowFlags(flags);
    window->installEventFilter(new MotifHintsWriter(window));
    if (window->testAttribute(Qt::WA_WState_Created))
        writeMotifHints(window);
}

} // namespace kwolte

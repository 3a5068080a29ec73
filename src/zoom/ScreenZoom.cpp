#include "ScreenZoom.h"

#include "Stage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kwolte {

namespace {

const char ScaleFactorVariable[] = "QT_SCALE_FACTOR";

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// The desktop's work area (the screen less its panels), as Qt's xcb platform
// takes it: the first one of _NET_WORKAREA.
QRect workArea(xcb_connection_t* c, xcb_window_t root)
{
    static const char name[] = "_NET_WORKAREA";
    const auto atom = owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(name), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return QRect();
    const auto property = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 16)
        return QRect();
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
    return QRect(int(value[0]), int(value[1]), int(value[2]), int(value[3]));
}

// The monitors RandR 1.5 gives, the primary one first (Qt makes each one a
// screen); none where the server is older.
QList<QRect> monitors(xcb_connection_t* c, xcb_window_t root)
{
    QList<QRect> found;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present)
        return found;
    const auto version = owned(xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    if (!version || (version->major_version == 1 && version->minor_version < 5))
        return found;
    const auto reply = owned(xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
    if (!reply)
        return found;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        const QRect rect(it.data->x, it.data->y, it.data->width, it.data->height);
        if (it.data->primary)
            found.prepend(rect);
        else
            found.append(rect);
    }
    return found;
}

// The connection the screens were read through. It stays open until Qt has
// its own: an X server whose last client leaves resets itself (a bare Xvfb
// does), and Qt's connection would wait for that, a tenth of a second.
std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> readingConnection(nullptr, &xcb_disconnect);

ScreenRoom x11Room(const QByteArray& display)
{
    int number = 0;
    readingConnection.reset(xcb_connect(display.isEmpty() ? nullptr : display.constData(), &number));
    xcb_connection_t* c = readingConnection.get();
    if (xcb_connection_has_error(c)) {
        readingConnection.reset();
        return {};
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (; it.rem && number > 0; --number)
        xcb_screen_next(&it);
    if (!it.rem)
        return {};
    const xcb_screen_t* root = it.data;
    QList<QRect> screens = monitors(c, root->root);
    if (screens.isEmpty())
        screens << QRect(0, 0, root->width_in_pixels, root->height_in_pixels);
    ScreenRoom room;
    for (const QRect& screen : screens)
        room.screens << screen.size();
    const QRect work = workArea(c, root->root);
    room.available = (work.isValid() ? screens.first() & work : screens.first()).size();
    return room;
}

// The offscreen platform: one 800 x 600 screen, or the screens its
// configuration file lists.
ScreenRoom offscreenRoom(const QList<QByteArray>& options)
{
    ScreenRoom room;
    for (const QByteArray& option : options) {
        if (!option.startsWith("configfile="))
            continue;
        QFile file(QString::fromLocal8Bit(option.mid(int(std::strlen("configfile=")))));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QJsonArray screens = QJsonDocument::fromJson(file.read(1 << 16)).object().value("screens").toArray();
        for (const QJsonValue& screen : screens)
            room.screens << QSize(screen["width"].toInt(), screen["height"].toInt());
        if (!room.screens.isEmpty())
            room.available = room.screens.first();
        return room;
    }
    room.screens << QSize(800, 600);
    room.available = room.screens.first();
    return room;
}

void ignoreScaleFactor(const QByteArray& value, const char* why)
{
    std::fprintf(stderr, "kwolte: QT_SCALE_FACTOR=%s wordt genegeerd: %s\n", value.constData(), why);
    qunsetenv(ScaleFactorVariable);
}

// The user's QT_SCALE_FACTOR when Qt can use it on these screens; taken out
// of the environment, with a warning, when not: 0 and nan leave the program
// without any window, and 100 grows to about 1 GB of window.
std::optional<double> usableScaleFactor(const ScreenRoom& room)
{
    const QByteArray value = qgetenv(ScaleFactorVariable);
    if (value.isEmpty())
        return std::nullopt;
    const std::optional<double> factor = scaleFactorValue(value);
    if (!factor) {
        ignoreScaleFactor(value, "geen eindig getal groter dan 0");
        return std::nullopt;
    }
    // Below 1 the play area is smaller than designed: never too large.
    if (*factor > 1 && !room.screens.isEmpty() && !playAreaFits(*factor, room.screens)) {
        ignoreScaleFactor(value, "zo groot past het speelveld op geen enkel scherm");
        return std::nullopt;
    }
    return factor;
}

QString dutchNumber(double value)
{
    return QString::number(value).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<QByteArray> userScaleFactor;  // as the user left it, to give back
bool scaleFactorHandedOver = false;

} // namespace

ScreenRoom screenRoomBeforeStart(const QByteArray& platform, const QByteArray& display)
{
    // Qt tries the platforms in the order given; xcb is its default here.
    const QList<QByteArray> choices = platform.isEmpty() ? QList<QByteArray>{"xcb"} : platform.split(';');
    for (const QByteArray& choice : choices) {
        QList<QByteArray> options = choice.split(':');
        const QByteArray name = options.takeFirst().trimmed();
        if (name == "xcb") {
            const ScreenRoom room = x11Room(display);
            if (!room.screens.isEmpty())
                return room;
        } else if (name == "offscreen") {
            return offscreenRoom(options);
        } else if (!name.isEmpty()) {
            return {};
        }
    }
    return {};
}

double settleZoom(const Zoom& zoom, const ScreenRoom& room)
{
    if (qEnvironmentVariableIsSet(ScaleFactorVariable))
        userScaleFactor = qgetenv(ScaleFactorVariable);
    const std::optional<double> userFactor = usableScaleFactor(room);
    if (zoom.fit && (room.available.isEmpty() || userFactor)) {
        Stage::setCentred(userFactor && !qFuzzyCompare(*userFactor, 1.0));
        return userFactor.value_or(1);
    }
    const double factor = zoomFor(zoom, room.available);
    if (!zoom.fit && factor < zoom.factor) {
        std::fprintf(stderr, "kwolte: zoom %s past niet op dit scherm (%dx%d); het spel wordt getoond met zoom %s\n",
                     qUtf8Printable(dutchNumber(zoom.factor)), room.available.width(), room.available.height(),
                     qUtf8Printable(dutchNumber(factor)));
    }
    // A factor asked for replaces the user's; at 1 as well.
    if (!zoom.fit || !qFuzzyCompare(factor, 1.0)) {
        qputenv(ScaleFactorVariable, QByteArray::number(factor, 'g', 6));
        scaleFactorHandedOver = true;
    }
    Stage::setCentred(!qFuzzyCompare(factor, 1.0));
    return factor;
}

void zoomHandedOver()
{
    readingConnection.reset();
    if (!scaleFactorHandedOver)
        return;
    if (userScaleFactor)
        qputenv(ScaleFactorVariable, *userScaleFactor);
    else
        qunsetenv(ScaleFactorVariable);
    scaleFactorHandedOver = false;
}

std::optional<double> scaleFactorValue(const QByteArray& value)
{
    bool ok = false;
    const double factor = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(factor) || factor <= 0)
        return std::nullopt;
    return factor;
}

bool playAreaFits(double factor, const QList<QSize>& screens)
{
    for (const QSize& screen : screens) {
        if (DesignPlayArea.width() * factor <= screen.width() && DesignPlayArea.height() * factor <= screen.height())
            return true;
    }
    return false;
}

} // namespace kwolte

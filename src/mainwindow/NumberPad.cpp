#include "NumberPad.h"

#include "ControlTable.h"
#include "PadKey.h"
#include "WindowFilter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QLineEdit>
#include <QPainter>
#include <QPointingDevice>
#include <QScreen>

#include <cmath>

namespace kwolte {

// kwolte.pad: "pad shown LEFT TOP SIDE GAP" (in the design's pixels) and "pad
// hidden", for scripts that press the keys through the window system.
Q_LOGGING_CATEGORY(lcPad, "kwolte.pad", QtWarningMsg)

namespace {

constexpr double KeyMm = 12;
constexpr int KeyDevicePixels = 48;
constexpr int Edge = 6;  // between the pad and the picture's edge

bool touchScreenPresent()
{
    const auto devices = QInputDevice::devices();
    for (const QInputDevice* d : devices)
        if (d->type() == QInputDevice::DeviceType::TouchScreen)
            return true;
    return false;
}

bool fromTouchScreen(const QInputEvent* e)
{
    return e->device() && e->device()->type() == QInputDevice::DeviceType::TouchScreen;
}

} // namespace

NumberPad::NumberPad(QLineEdit* answer, QAbstractButton* check, const QRect& picture, QWidget* parent)
    : QWidget(parent), m_answer(answer), m_check(check), m_picture(picture), m_touching(touchScreenPresent())
{
    setObjectName(QStringLiteral("numberPad"));
    setAccessibleName(QStringLiteral("cijfers"));
    setAttribute(Qt::WA_AcceptTouchEvents);  // a touch between the keys is no click on the picture
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFocusPolicy(Qt::NoFocus);
    const char* const digits = "123456789";
    for (int i = 0; i < 9; ++i)
        m_keys << new PadKey(QString(QLatin1Char(digits[i])), PadKey::Face::Text, this);
    m_keys << new PadKey(QStringLiteral("⌫"), PadKey::Face::Backspace, this);
    m_keys << new PadKey(QStringLiteral("0"), PadKey::Face::Text, this);
    m_keys << new PadKey(QStringLiteral("✓"), PadKey::Face::Check, this);
    for (int i = 0; i < 9; ++i)
        m_keys[i]->setObjectName(QStringLiteral("padKey%1").arg(i + 1));
    m_keys[9]->setObjectName(QStringLiteral("padWis"));
    m_keys[9]->setAccessibleName(QStringLiteral("wis"));
    m_keys[10]->setObjectName(QStringLiteral("padKey0"));
    m_keys[11]->setObjectName(QStringLiteral("padJuist"));
    m_keys[11]->setAccessibleName(m_check->text());
    for (int i = 0; i < 11; ++i) {
        if (i == 9)
            continue;
        const QString digit = m_keys[i]->label();
        connect(m_keys[i], &QAbstractButton::clicked, this, [this, digit] { type(digit); });
    }
    connect(m_keys[9], &QAbstractButton::clicked, this, &NumberPad::backspace);
    connect(m_keys[11], &QAbstractButton::clicked, this, [this] {
        if (m_check->isVisible() && m_check->isEnabled())
            m_check->click();
    });
    hide();
    // Every touch and key press on the window passes here first, whichever
    // control it is meant for.
    m_filter = new WindowFilter(window(), [this](QObject*, QEvent* event) { return noticeInput(event); }, this);
}

NumberPad::~NumberPad()
{
    delete m_filter;
}

int NumberPad::keySide(double logicalDpi, double ratio)
{
    if (!(ratio > 0) || !std::isfinite(ratio))
        ratio = 1;
    if (!(logicalDpi >= 20 && logicalDpi <= 2000))  // no size known, or one no screen has
        logicalDpi = 96 / ratio;
    const double mm = KeyMm / 25.4 * logicalDpi;
    const double pixels = KeyDevicePixels / ratio;
    return int(std::ceil(std::max(mm, pixels) - 1e-9));
}

void NumberPad::setChoice(PadChoice choice)
{
    m_choice = choice;
    showAsWanted();
}

void NumberPad::setWaiting(bool waiting)
{
    m_waiting = waiting;
    showAsWanted();
}

void NumberPad::showAsWanted()
{
    const bool wanted = m_waiting && (m_choice == PadChoice::On || (m_choice == PadChoice::Auto && m_touching));
    if (wanted == isVisibleTo(parentWidget()))
        return;
    if (wanted) {
        layOut();
        raise();
        qCDebug(lcPad).noquote() << QStringLiteral("pad shown %1 %2 %3 %4")
                                        .arg(x())
                                        .arg(y())
                                        .arg(m_keys[0]->width())
                                        .arg(m_keys[0]->x());
    } else {
        qCDebug(lcPad) << "pad hidden";
    }
    setVisible(wanted);
}

// Three keys wide, four high, at the bottom of the picture and in the middle
// of it, above the answer box and "Juist ?". On a screen so fine that 12 mm
// keys would not fit, they are as large as the picture allows: the grid and
// the question are never covered.
void NumberPad::layOut()
{
    const QScreen* screen = this->screen();
    const double ratio = screen ? screen->devicePixelRatio() : 1;
    const double dpi = screen ? screen->physicalDotsPerInchY() : 0;
    auto gapFor = [](int s) { return qMax(4, s / 7); };
    // As large as the lower three fifths of the picture, where the screen's
    // size asks for no more.
    int side = keySide(dpi, ratio);
    while (4 * (side + 1) + 5 * gapFor(side + 1) <= m_picture.height() * 3 / 5)
        ++side;
    const int room = m_picture.height() - 2 * Edge;
    while (side > 8 && 4 * side + 5 * gapFor(side) > room)
        --side;
    const int gap = gapFor(side);
    const QSize size(3 * side + 4 * gap, 4 * side + 5 * gap);
    setGeometry(QRect(QPoint(m_picture.center().x() - size.width() / 2 + 1, m_picture.bottom() - Edge - size.height() + 1),
                      size));
    for (int i = 0; i < m_keys.size(); ++i)
        m_keys[i]->setGeometry(gap + (i % 3) * (side + gap), gap + (i / 3) * (side + gap), side, side);
}

void NumberPad::type(const QString& digit)
{
    if (m_answer->isEnabled() && !m_answer->isReadOnly())
        m_answer->insert(digit);  // the length limit holds, a selection is replaced
}

void NumberPad::backspace()
{
    if (m_answer->isEnabled() && !m_answer->isReadOnly())
        m_answer->backspace();
}

bool NumberPad::noticeInput(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
        if (fromTouchScreen(static_cast<QTouchEvent*>(event)) && !m_touching) {
            m_touching = true;
            showAsWanted();
        }
        break;
    case QEvent::MouseButtonPress: {
        // A touch the window system turned into a click before Qt saw it.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->source() != Qt::MouseEventNotSynthesized && fromTouchScreen(mouse) && !m_touching) {
            m_touching = true;
            showAsWanted();
        }
        break;
    }
    case QEvent::KeyPress:
        // The child went to the keyboard: the pad makes room until a touch.
        if (m_touching && event->spontaneous()) {
            m_touching = false;
            showAsWanted();
        }
        break;
    default:
        break;
    }
    return false;
}

void NumberPad::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(Colours::Navy), 2));
    p.setBrush(QColor(Colours::LightYellow));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
}

} // namespace kwolte
#include "moc_NumberPad.cpp"

#include "ControlTable.h"

#include "FontFaces.h"

#include "ClickableLabel.h"
#include "ImageBox.h"
#include "Twips.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QtMath>

#include <map>

namespace kwolte {

QFont makeFont(const FontSpec& wanted)
{
    QFont font;
    if (wanted.face)
        font.setFamily(installedFace(wanted.face));
    if (wanted.points > 0)
        font.setPointSizeF(wanted.points);
    font.setBold(wanted.bold);
    font.setUnderline(wanted.underline);
    return font;
}

namespace {

QString hex(QRgb rgb) { return QColor(rgb).name(); }

void applyColours(QWidget* w, const ControlSpec& row, QPalette::ColorRole foreRole,
                  QPalette::ColorRole backRole)
{
    QPalette pal = w->palette();
    if (row.fore != NoColour) {
        pal.setColor(foreRole, QColor(row.fore));
        pal.setColor(QPalette::WindowText, QColor(row.fore));
    }
    if (row.back != NoColour)
        pal.setColor(backRole, QColor(row.back));
    w->setPalette(pal);
}

QWidget* make(const ControlSpec& row, QWidget* parent)
{
    const QString text = QString::fromUtf8(row.text);
    const bool centred = row.flags & Centred;
    switch (row.kind) {
    case Kind::Label:
    case Kind::Link: {
        auto* l = row.kind == Kind::Link ? new ClickableLabel(text, parent) : new QLabel(text, parent);
        applyColours(l, row, QPalette::WindowText, QPalette::Window);
        l->setAutoFillBackground(!(row.flags & Transparent) && row.back != NoColour);
        l->setAlignment(centred ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(row.flags & WordWrap);
        l->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        return l;
    }
    case Kind::Button: {
        auto* b = new QPushButton(text, parent);
        // Enter and the keypad's Enter press the button that has the focus, as
        // Space does (a plain window has no default button to take them).
        b->setAutoDefault(true);
        // The focus is a thick dark-blue frame, plain to see from a child's
        // seat; the face keeps its place and size under it.
        const QColor face(row.back != NoColour ? QColor(row.back) : b->palette().color(QPalette::Button));
        b->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid #404040;"
                           " border-radius: 3px; padding: 3px; }"
                           "QPushButton:hover { background-color: %3; }"
                           "QPushButton:pressed { background-color: %4; }"
                           "QPushButton:disabled { color: #808080; }"
                           "QPushButton:focus { border: 4px solid %5; padding: 0px; }")
                .arg(face.name(), row.fore != NoColour ? hex(row.fore) : QStringLiteral("#000000"),
                     face.lighter(110).name(), face.darker(115).name(), hex(FocusFrame)));
        return b;
    }
    case Kind::TextBox: {
        auto* e = new QLineEdit(text, parent);
        applyColours(e, row, QPalette::Text, QPalette::Base);
        if (centred)
            e->setAlignment(Qt::AlignCenter);
        if (row.maxLength > 0)
            e->setMaxLength(row.maxLength);
        e->setReadOnly(row.flags & ReadOnly);
        return e;
    }
    case Kind::TextArea: {
        auto* t = new QPlainTextEdit(text, parent);
        applyColours(t, row, QPalette::Text, QPalette::Base);
        t->setReadOnly(row.flags & ReadOnly);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        return t;
    }
    case Kind::Image: {
        auto* i = new ImageBox(parent);
        i->setStretch(row.flags & Stretch);
        i->setBorder(row.flags & Border);
        return i;
    }
    case Kind::Icon: {
        auto* t = new QToolButton(parent);
        t->setAutoRaise(true);
        // Reached with Tab; a click leaves the keyboard where the child was
        // typing, so closing what the icon opened gives it back there.
        t->setFocusPolicy(Qt::TabFocus);
        t->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; background: transparent; }"
                                        "QToolButton:focus { border: 2px dotted #000080; }"));
        return t;
    }
    case Kind::Frame: {
        auto* g = new QGroupBox(text, parent);
        g->setStyleSheet(QStringLiteral("QGroupBox { background-color: %1; border: 1px solid #808080;"
                                        " margin-top: 0px; padding-top: 0px; }"
                                        "QGroupBox::title { subcontrol-origin: padding; left: 6px; top: -1px;"
                                        " color: %2; background-color: %1; }")
                             .arg(row.back != NoColour ? hex(row.back) : QStringLiteral("#E0E0E0"),
                                  row.fore != NoColour ? hex(row.fore) : QStringLiteral("#000000")));
        return g;
    }
    case Kind::Option:
    case Kind::Check: {
        QAbstractButton* b = row.kind == Kind::Option ? static_cast<QAbstractButton*>(new QRadioButton(text, parent))
                                                      : new QCheckBox(text, parent);
        // They stand on a frame of the same back colour, so they need no fill of their own.
        applyColours(b, row, QPalette::ButtonText, QPalette::Window);
        b->setChecked(row.flags & Selected);
        return b;
    }
    case Kind::Progress: {
        auto* p = new QProgressBar(parent);
        p->setTextVisible(false);
        return p;
    }
    case Kind::Rectangle:
    case Kind::Line: {
        auto* f = new QFrame(parent);
        f->setAutoFillBackground(true);
        QPalette pal = f->palette();
        pal.setColor(QPalette::Window, QColor(row.back != NoColour ? row.back : 0xFF808080u));
        pal.setColor(QPalette::WindowText, Qt::black);
        f->setPalette(pal);
        if (row.kind == Kind::Rectangle)
            f->setFrameStyle(QFrame::Box | QFrame::Plain);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        return f;
    }
    case Kind::Panel:
        return new QWidget(parent);
    }
    return nullptr;
}

// The caption as drawn: "&" marks the access key and is not shown, "&&" is one "&".
QString shownText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

// The width a control leaves for its caption: the button's frame and margins,
// or the option's or check box's indicator and the space after it. Not the
// size hint: a push button's never drops below the style's minimum width.
int captionRoom(const QAbstractButton* b)
{
    const QStyle* style = b->style();
    QStyleOptionButton opt;
    opt.initFrom(b);
    if (qobject_cast<const QRadioButton*>(b))
        return b->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, b) -
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, b);
    if (qobject_cast<const QCheckBox*>(b))
        return b->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, b) -
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, b);
    return b->width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b) -
           style->pixelMetric(QStyle::PM_ButtonMargin, &opt, b);
}

// The widest line of a caption as drawn.
int captionWidth(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : shownText(text).split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

bool captionFits(const QAbstractButton* b, const QFont& font)
{
    return captionWidth(b->text(), font) <= captionRoom(b);
}

// Command buttons wrap a caption too long for one line, where the button is
// tall enough for two: the break goes at the space that leaves the longer line
// shortest. Empty when no break makes the caption fit.
QString twoLineCaption(const QPushButton* b, const QFont& font)
{
    const QStyle* style = b->style();
    QStyleOptionButton opt;
    opt.initFrom(b);
    const int height = b->height() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
    if (2 * QFontMetrics(font).lineSpacing() > height)
        return QString();
    const QString text = b->text();
    QString best;
    int bestWidth = captionRoom(b) + 1;
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at >= 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
        QString candidate = text;
        candidate[at] = QLatin1Char('\n');
        const int width = captionWidth(candidate, font);
        if (width < bestWidth) {
            best = candidate;
            bestWidth = width;
        }
    }
    return best;
}

// The substitute fonts run wider than the Windows ones the designs were drawn
// with. A caption keeps its designed size wherever it fits, on two lines where
// a command button has the height for them; one that would still be cut off
// gets the largest size, in quarter points, at which it fits.
void fitCaption(QAbstractButton* b)
{
    constexpr double Step = 0.25;
    constexpr double Smallest = 6;  // below this nobody reads it anyway
    QFont font = b->font();
    b->setProperty(DesignedPointsProperty, font.pointSizeF());
    if (auto* push = qobject_cast<QPushButton*>(b); push && !captionFits(b, font)) {
        const QString wrapped = twoLineCaption(push, font);
        if (!wrapped.isEmpty())
            b->setText(wrapped);
    }
    while (font.pointSizeF() - Step >= Smallest && !captionFits(b, font))
        font.setPointSizeF(font.pointSizeF() - Step);
    b->setFont(font);
}

// Options of one panel read as one list: they all take the smallest size any of them needed.
void evenOptionsOut(const std::vector<QRadioButton*>& options)
{
    std::map<QWidget*, double> smallest;
    for (QRadioButton* o : options) {
        auto [it, added] = smallest.emplace(o->parentWidget(), o->font().pointSizeF());
        if (!added)
            it->second = qMin(it->second, o->font().pointSizeF());
    }
    for (QRadioButton* o : options) {
        QFont font = o->font();
        font.setPointSizeF(smallest.at(o->parentWidget()));
        o->setFont(font);
    }
}

} // namespace

void setBackColour(QWidget* window, QRgb colour)
{
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, QColor(colour));
    window->setPalette(pal);
}

ControlSet buildControls(QWidget* window, const std::vector<ControlSpec>& rows)
{
    ControlSet set;
    std::vector<QRadioButton*> options;
    for (const ControlSpec& row : rows) {
        QWidget* parent = row.parent ? set[QString::fromLatin1(row.parent)] : window;
        Q_ASSERT(parent);
        QWidget* w = make(row, parent);
        w->setObjectName(QString::fromLatin1(row.name));
        if (row.font.face || row.font.points > 0 || row.font.bold || row.font.underline)
            w->setFont(makeFont(row.font));
        w->setGeometry(pxRect(row.left, row.top, row.width, row.height));
        if (row.toolTip) {
            w->setToolTip(QString::fromUtf8(row.toolTip));
            w->setAccessibleName(w->toolTip());
        }
        if (auto* t = qobject_cast<QToolButton*>(w))
            t->setIconSize(w->size());
        if (row.flags & Disabled)
            w->setEnabled(false);
        if (row.kind == Kind::Option || row.kind == Kind::Check || row.kind == Kind::Button)
            fitCaption(static_cast<QAbstractButton*>(w));
        if (row.kind == Kind::Option)
            options.push_back(static_cast<QRadioButton*>(w));
        if (row.flags & AutoSize) {
            if (auto* l = qobject_cast<QLabel*>(w))
                l->adjustSize();
        }
        // Children follow their parent's visibility; only hidden rows are hidden.
        w->setVisible(!(row.flags & Hidden));
        set.insert(QString::fromLatin1(row.name), w);
    }
    evenOptionsOut(options);
    return set;
}

QSize screenTextSize(const QLabel* label)
{
    // Drawn once as the screen will draw it, and measured where the ink lies.
    const qreal scale = label->devicePixelRatioF();
    const QFontMetrics rounded(label->font());
    const QSize room = rounded.size(0, label->text()) * 2 + QSize(64, 64);
    QImage page(room * scale, QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(scale);
    page.fill(Qt::transparent);
    {
        QPainter painter(&page);
        painter.setFont(label->font());
        painter.drawText(QRect(QPoint(), room), Qt::AlignLeft | Qt::AlignTop, label->text());
    }
    int right = 0;
    int bottom = 0;
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                right = qMax(right, x + 1);
                bottom = qMax(bottom, y + 1);
            }
        }
    }
    const QMargins frame = label->contentsMargins();
    const int around = 2 * label->margin() + 1;  // and a pixel between the ink and the edge
    return QSize(qMax(qCeil(right / scale), rounded.size(0, label->text()).width()) + frame.left() +
                     frame.right() + around,
                 qMax(qCeil(bottom / scale), rounded.size(0, label->text()).height()) + frame.top() +
                     frame.bottom() + around);
}

void stackFrontToBack(const ControlSet& controls, std::initializer_list<const char*> names)
{
    // raise() puts a widget in front of its siblings, so raise from back to front.
    std::vector<const char*> order(names);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (QWidget* w = controls[QString::fromLatin1(*it)])
            w->raise();
    }
}

} // namespace kwolte

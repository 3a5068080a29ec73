/*
 * Gives Qt's screen-reader bridge its own interfaces for the program's widgets, so names, roles,
 * actions and positions match what the player sees. makeInterface, registered once by
 * installAccessibleControls, picks an interface for a widget or returns null to leave it to Qt.
 * The interfaces build on Control, which settles role, name and description and converts
 * rectangles to screen pixels; subclasses supply the visible caption through shownName and add
 * states, actions or text access. A role set with setAccessibleRole travels as a property on the
 * widget and takes precedence over the one makeInterface chose.
 */
#include "AccessibleControls.h"

#include "ImageBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWindow>

namespace kwolte {

namespace {

// Shared by setAccessibleRole, which writes the role as an int, and Control::role, which reads it
// back.
constexpr const char* RoleProperty = "kwolteAccessibleRole";

// The one conversion Qt's screen-reader bridge leaves out: from the program's
// pixels, which the zoom scales, to the screen's. Qt scales about the top left
// corner of the screen the window is on, which keeps its place.
struct Scale {
    // With factor 1 and a zero origin both conversions below leave a point where it is.
    double factor = 1;
    QPoint origin;
};

Scale scaleOf(const QWidget* w)
{
    // A widget's top-level has no window handle until its native window is created; the screen is
    // the next best source for the factor.
    if (const QWindow* window = w->window()->windowHandle())
        return {window->devicePixelRatio(), window->screen() ? window->screen()->geometry().topLeft() : QPoint()};
    if (const QScreen* screen = w->screen())
        return {screen->devicePixelRatio(), screen->geometry().topLeft()};
    return {};
}

QRect toScreenPixels(const QRect& rect, const QWidget* w)
{
    // Without this an empty QRect() would be moved: with origin (1920, 0) and factor 2 its corner
    // would land at (-1920, 0), and callers could no longer compare it with QRect().
    if (rect.isNull())
        return rect;
    const Scale scale = scaleOf(w);
    // Example: origin (1920, 0), factor 1.5, a 200x40 rectangle at (2020, 100). The corner is
    // (100, 100) from the origin, becomes (150, 150), and ends at (2070, 150) with size 300x60.
    return QRect((rect.topLeft() - scale.origin) * scale.factor + scale.origin, rect.size() * scale.factor);
}

QPoint fromScreenPixels(const QPoint& point, const QWidget* w)
{
    const Scale scale = scaleOf(w);
    return (point - scale.origin) / scale.factor + scale.origin;
}

// The caption as shown: "&" marks the access key, "&&" is one "&".
QString withoutAccessKey(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the marker and takes the next character as it is, so that the second "&" of a pair
        // is not read as a marker itself: "A && &B" gives "A & B". A lone "&" at the very end has
        // nothing to mark and stays.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

// The meta-object's class name includes the namespace. A class without Q_OBJECT reports its base
// class's name, so a kwolte widget must have the macro to be recognised here.
bool isOurs(const QObject* o) { return QByteArray(o->metaObject()->className()).startsWith("kwolte::"); }

// The common base: subclasses override shownName for their caption and fall back on Control for
// what they do not handle themselves.
class Control : public QAccessibleWidget {
public:
    Control(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QAccessible::Role role() const override
    {
        // Read at every call, so a role set after Qt has cached the interface still counts. Only
        // the reported role changes; the interface class, and with it the behaviour, stays the one
        // makeInterface chose.
        const QVariant chosen = widget()->property(RoleProperty);
        return chosen.isValid() ? QAccessible::Role(chosen.toInt()) : QAccessibleWidget::role();
    }

    QRect rect() const override { return toScreenPixels(QAccessibleWidget::rect(), widget()); }

    QString text(QAccessible::Text t) const override
    {
        const QWidget* w = widget();
        switch (t) {
        case QAccessible::Name:
            if (!w->accessibleName().isEmpty())
                return w->accessibleName();
            // The virtual call lets each kind of control offer its caption, but only when no
            // accessible name was set explicitly.
            return shownName();
        case QAccessible::Description:
            // A tool tip that only repeats the name tells nothing more.
            if (!w->accessibleDescription().isEmpty())
                return w->accessibleDescription();
            // Asks for the name through the virtual text(), so the tool tip is compared with the
            // name that is really reported, caption included.
            return w->toolTip() == text(QAccessible::Name) ? QString() : w->toolTip();
        default:
            return QAccessibleWidget::text(t);
        }
    }

protected:
    virtual QString shownName() const
    {
        const QWidget* w = widget();
        if (w->isWindow())
            return w->windowTitle().simplified();
        // A plain control without a caption stays nameless rather than getting an invented name.
        return QString();
    }
};

// Windows, dialogs and boxes.
class Window : public Control {
public:
    using Control::Control;

    QString text(QAccessible::Text t) const override
    {
        // The message itself is the description, so a reader can tell it along with the title,
        // which serves as the name.
        if (t == QAccessible::Description) {
            if (const auto* box = qobject_cast<const QMessageBox*>(widget()))
                return box->text();
        }
        return Control::text(t);
    }
};

// Serves ImageBox as well as QLabel, which is why the casts to QLabel below are tested before use.
class Label : public Control {
public:
    Label(QWidget* w, QAccessible::Role role) : Control(w, role) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = Control::state();
        s.readOnly = true;
        return s;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = Control::relations(match);
        const auto* label = qobject_cast<const QLabel*>(widget());
        // Labelled means that the returned object is the one being labelled, so the label points
        // at its buddy.
        if ((match & QAccessible::Labelled) && label && label->buddy()) {
            if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(label->buddy()))
                found.append({buddy, QAccessible::Labelled});
        }
        return found;
    }

    QStringList actionNames() const override
    {
        QStringList names = Control::actionNames();
        // makeInterface never gives a label the Button role; it comes from setAccessibleRole, for
        // a label that acts as a button. The press goes first, ahead of Qt's own actions.
        if (role() == QAccessible::Button && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        // QLabel has no click(), so it is called by name through the meta-object. A label given
        // the Button role must therefore declare click() without parameters as a slot or
        // Q_INVOKABLE; otherwise the press does nothing.
        if (action == pressAction() && role() == QAccessible::Button)
            QMetaObject::invokeMethod(widget(), "click");
        else
            Control::doAction(action);
    }

protected:
    QString shownName() const override
    {
        if (const auto* label = qobject_cast<const QLabel*>(widget()))
            return withoutAccessKey(label->text()).simplified();
        return QString();
    }
};

// Push buttons, tool buttons, radio buttons and check boxes alike; what differs is the role and
// whether the button is checkable.
class Button : public Control {
public:
    Button(QWidget* w, QAccessible::Role role) : Control(w, role) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = Control::state();
        const QAbstractButton* b = button();
        if (b->isCheckable()) {
            s.checkable = true;
            s.checked = b->isChecked();
        }
        // Held down at this moment, which is separate from checked: a check box can be checked
        // without being pressed.
        s.pressed = b->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(b))
            s.defaultButton = push->isDefault();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Accelerator) {
            // Derived from the caption's access key: "&Stop" gives Alt+S, and a caption without
            // one gives an empty sequence.
            const QKeySequence key = QKeySequence::mnemonic(button()->text());
            return key.isEmpty() ? QString() : key.toString(QKeySequence::NativeText);
        }
        return Control::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = Control::actionNames();
        // A disabled button offers no press or toggle. A checkable one names its action toggle, so
        // that the reader announces a change of state.
        if (button()->isEnabled())
            names.prepend(button()->isCheckable() ? toggleAction() : pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        // Either name is accepted whatever the button's kind, since click() toggles a checkable
        // button by itself and does nothing on a disabled one.
        if (action == pressAction() || action == toggleAction())
            button()->click();
        else
            Control::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction() || action == toggleAction()) {
            const QString key = text(QAccessible::Accelerator);
            return key.isEmpty() ? QStringList() : QStringList{key};
        }
        return Control::keyBindingsForAction(action);
    }

protected:
    QString shownName() const override { return withoutAccessKey(button()->text()).simplified(); }

private:
    // Unchecked cast: makeInterface may create a Button only for a widget that derives from
    // QAbstractButton.
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// Containers: group boxes, dialog button boxes, plain widgets and those of our own classes that no
// other kind fits.
class Frame : public Control {
public:
    using Control::Control;

protected:
    QString shownName() const override
    {
        if (const auto* group = qobject_cast<const QGroupBox*>(widget()))
            return withoutAccessKey(group->title()).simplified();
        return Control::shownName();
    }
};

class Progress : public Control, public QAccessibleValueInterface {
public:
    explicit Progress(QWidget* w) : Control(w, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast is needed because the caller gets a bare void*: with several base classes, the
        // value interface lies at another address than the Control part.
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return Control::interface_cast(t);
    }

    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant&) override {}  // shown, never set by the player
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    QProgressBar* bar() const { return static_cast<QProgressBar*>(widget()); }
};

// A one-line text box: what it holds, where each character stands and, unless
// it is read-only, changing it.
class TextBox : public Control, public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit TextBox(QWidget* w) : Control(w, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // A read-only box does not offer the editing interface at all, so a reader does not
        // present it as changeable.
        if (t == QAccessible::EditableTextInterface && !edit()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return Control::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = Control::state();
        s.editable = !edit()->isReadOnly();
        s.readOnly = edit()->isReadOnly();
        s.selectableText = true;
        // Every echo mode but Normal counts as a password, NoEcho included; the two text()
        // functions then return nothing.
        s.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : QString();
        return Control::text(t);
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // A line edit has at most one selection, index 0. Any other index, or no selection,
        // reports the empty range 0 to 0.
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = *start + edit()->selectionLength();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        // The bridge gives an end position, QLineEdit wants a length: 2 to 5 becomes start 2,
        // length 3.
        if (index == 0)
            edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        if (edit()->echoMode() != QLineEdit::Normal)
            return QString();
        return edit()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(edit()->text().size()); }

    // Rebuilds from style, margins, font and alignment where QLineEdit draws a character. It
    // measures displayText(), so in a password box the rectangles fit the masking characters on
    // the screen.
    QRect characterRect(int offset) const override
    {
        const QLineEdit* e = edit();
        const QString shown = e->displayText();
        // The position after the last character has no rectangle either.
        if (offset < 0 || offset >= shown.size())
            return QRect();
        QStyleOptionFrame option;
        option.initFrom(e);
        const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e) - e->textMargins();
        const QFontMetrics metrics(e->font());
        const int width = metrics.horizontalAdvance(shown);
        int left = room.left();
        // Example for centred text: a room starting at 4 and 200 wide with text 80 wide gives left
        // = 4 + 60 = 64.
        if (e->alignment() & Qt::AlignHCenter)
            left = room.left() + (room.width() - width) / 2;
        else if (e->alignment() & Qt::AlignRight)
            left = room.right() - width;
        // Measures the preceding text as one string instead of adding up single characters, so
        // kerning between them is counted.
        const int x = left + metrics.horizontalAdvance(shown.left(offset));
        const QRect local(x, room.top() + (room.height() - metrics.height()) / 2,
                          metrics.horizontalAdvance(shown.at(offset)), metrics.height());
        return toScreenPixels(QRect(e->mapToGlobal(local.topLeft()), local.size()), e);
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        // The order matters: mapFromGlobal works in the program's pixels, so the zoom must be
        // taken out first. A point outside the box gives -1.
        const QPoint local = edit()->mapFromGlobal(fromScreenPixels(point, edit()));
        return edit()->rect().contains(local) ? edit()->cursorPositionAt(local) : -1;
    }

    void scrollToSubstring(int, int) override {}  // a one-line box shows its few characters whole

    QString attributes(int offset, int* start, int* end) const override
    {
        *start = 0;
        *end = qMax(offset, characterCount());
        // No attributes: the text is a single run from 0. Its end is never before the offset asked
        // for, so offset 5 in a text of 3 gives 0 to 5.
        return QString();
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    // Inserting is replacing an empty range, so the read-only check in replaceText covers it, as
    // it does deleting.
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        // A reader may still hold the editing interface from when the box could be changed, so
        // interface_cast alone is not enough.
        if (edit()->isReadOnly())
            return;
        // Edits a copy and sets it whole: "Jannes" with 3 to 6 replaced by nothing becomes "Jan".
        // setText moves the cursor to the end, clears the undo history and emits textChanged but
        // not textEdited.
        edit()->setText(edit()->text().replace(start, end - start, text));
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
};

// The factory Qt asks for an interface; null passes the widget on to Qt's own. The order of the
// tests counts: windows come before controls, QMessageBox before its base QDialog, and the
// catch-all for our own classes last.
QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // Asked once per class from the most derived up: decide at the first
    // question, and leave the rest of a class we do not take to Qt.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // A widget on its way out still sends events that ask for it; an
    // interface made then would outlive it in Qt's cache. Qt's own interface
    // knows whether it is (asked on one that is never cached).
    if (!Control(static_cast<QWidget*>(object), QAccessible::Client).isValid())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    // Qt's classes are matched by exact name, so a foreign subclass stays with Qt; our own
    // subclasses are matched by cast where "ours" is tested.
    const QByteArray name = object->metaObject()->className();
    const bool ours = isOurs(object);

    if (w->isWindow()) {
        if (qobject_cast<QMessageBox*>(w))
            return new Window(w, QAccessible::AlertMessage);
        if (qobject_cast<QDialog*>(w))
            return new Window(w, QAccessible::Dialog);
        // A top-level window of a foreign class, such as a plain QWidget, keeps Qt's interface.
        return ours ? new Window(w, QAccessible::Window) : nullptr;
    }
    if (qobject_cast<ImageBox*>(w))
        return new Label(w, QAccessible::Graphic);
    if (name == "QLabel" || (ours && qobject_cast<QLabel*>(w))) {
        const auto* label = static_cast<QLabel*>(w);
        // Decided once, when the interface is made. A label that gets its first picture later
        // keeps the text role unless setAccessibleRole changes it.
        return new Label(w, label->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic);
    }
    // Any button class of our own ends here, even one derived from QCheckBox, and reads as a push
    // button unless setAccessibleRole says otherwise.
    if (name == "QPushButton" || name == "QToolButton" || (ours && qobject_cast<QAbstractButton*>(w)))
        return new Button(w, QAccessible::PushButton);
    if (name == "QRadioButton")
        return new Button(w, QAccessible::RadioButton);
    if (name == "QCheckBox")
        return new Button(w, QAccessible::CheckBox);
    if (name == "QGroupBox" || name == "QDialogButtonBox")
        return new Frame(w, QAccessible::Grouping);
    // The exact name guarantees the type that Progress casts to without checking; the same goes
    // for TextBox below.
    if (name == "QProgressBar")
        return new Progress(w);
    if (name == "QLineEdit")
        return new TextBox(w);
    // A list or table of ours keeps Qt's own interface, which shows its rows
    // and cells.
    if (ours && qobject_cast<QAbstractItemView*>(w))
        return nullptr;
    // Must stay after the item view test, or our lists and tables would become plain containers
    // without rows.
    if (name == "QWidget" || name == "QFrame" || ours)
        return new Frame(w, QAccessible::Client);
    return nullptr;
}

} // namespace

// The static makes repeated calls harmless: the factory is registered at the first one only. Call
// it before accessibility is first used, because a widget whose interface Qt has already cached
// keeps that one.
void installAccessibleControls()
{
    static const bool installed = (QAccessible::installFactory(makeInterface), true);
    Q_UNUSED(installed);
}

// May be called before or after the interface exists. It has effect only on widgets that
// makeInterface takes, since Qt's own interfaces do not know the property.
void setAccessibleRole(QWidget* control, QAccessible::Role role)
{
    control->setProperty(RoleProperty, int(role));
}

} // namespace kwolte

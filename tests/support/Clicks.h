#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QMetaMethod>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

// QObject keeps isSignalConnected() for its subclasses; a pointer to the
// member, taken where it is public, reaches it on any object.
struct SignalPeek : QObject {
    using QObject::isSignalConnected;
};

// Whether anything listens to what a click on w says. A widget that says
// nothing of clicks (a plain label) and a button that keeps its state (an
// option, a check box, read when needed) count as heard.
inline bool clickIsHeard(const QWidget* w)
{
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (button && button->isCheckable())
        return true;
    bool says = false;
    const QMetaObject* meta = w->metaObject();
    for (const char* signal : {"clicked()", "clicked(bool)", "pressed()", "released()", "toggled(bool)"}) {
        const int index = meta->indexOfSignal(signal);
        if (index < 0)
            continue;
        says = true;
        constexpr auto connected = &SignalPeek::isSignalConnected;
        if ((w->*connected)(meta->method(index)))
            return true;
    }
    return !says;
}

// Clicks a control as a mouse does. A control that is missing, hidden,
// disabled or never connected cannot be clicked: the click fails with a
// warning naming it.
[[nodiscard]] inline bool clickControl(QWidget* w, const char* what = "control")
{
    if (!w || !w->isVisible() || !w->isEnabled()) {
        qWarning("cannot click %s", what);
        return false;
    }
    if (!clickIsHeard(w)) {
        qWarning("nothing listens to %s", what);
        return false;
    }
    // An option or a check box answers only on its mark and caption, at the left.
    const bool marked = qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, marked ? QPoint(8, w->height() / 2) : w->rect().center());
    return true;
}

// Clicks the control of that object name inside the window.
[[nodiscard]] inline bool clickNamed(QWidget* window, const char* name)
{
    return window && clickControl(window->findChild<QWidget*>(QString::fromLatin1(name)), name);
}


#pragma once

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

// Clicks a control as a mouse does. A control that is missing, hidden or
// disabled cannot be clicked: the click fails with a warning naming it.
[[nodiscard]] inline bool clickControl(QWidget* w, const char* what = "control")
{
    if (!w || !w->isVisible() || !w->isEnabled()) {
        qWarning("cannot click %s", what);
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

/*
 * Shows the message and input boxes as modal Qt dialogs. Each method builds its box on the stack,
 * blocks in exec() while a nested event loop runs, gives the focus back and then turns the result
 * into an answer. Opening and closing are both written to the lcBoxes trace.
 */
#include "QtDialogs.h"

#include "Trace.h"

#include <QInputDialog>
#include <QMessageBox>

namespace kwolte {

namespace {

// A closed box hands the keyboard back to the window it stood on, also on a
// desktop without a window manager to do so, so the child can type on at once.
void giveBackFocus(QWidget* parent)
{
    // Nothing is activated without a parent or when its window is hidden.
    if (parent && parent->window()->isVisible())
        parent->window()->activateWindow();
}

} // namespace

BoxAnswer QtDialogs::message(QWidget* parent, const QString& text, const QString& title,
                             BoxIcon icon, BoxButtons buttons)
{
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case BoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case BoxIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case BoxIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    if (buttons == BoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // Works on a copy, so the box keeps its real line breaks while the trace entry stays on one
    // line.
    qCDebug(lcBoxes).noquote() << "box" << title << "|" << QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const int pressed = box.exec();
    qCDebug(lcBoxes).noquote() << "closed" << title;
    giveBackFocus(parent);
    // Anything but Yes, closing the box included, counts as No.
    if (buttons == BoxButtons::YesNo)
        return pressed == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
    return BoxAnswer::Ok;
}

QString QtDialogs::input(QWidget* parent, const QString& prompt, const QString& title)
{
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(QString());
    box.setInputMode(QInputDialog::TextInput);
    qCDebug(lcBoxes).noquote() << "input" << title;
    const bool accepted = box.exec() == QDialog::Accepted;
    qCDebug(lcBoxes).noquote() << "closed" << title;
    giveBackFocus(parent);
    // OK on an empty field gives the same result as Cancel.
    return accepted ? box.textValue() : QString();
}

} // namespace kwolte

#include "QtDialogs.h"

#include "ControlTable.h"
#include "Trace.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

namespace kwolte {

namespace {

// A closed box hands the keyboard back to the window it stood on, also on a
// desktop without a window manager to do so, so the child can type on at once.
void giveBackFocus(QWidget* parent)
{
    if (parent && parent->window()->isVisible())
        parent->window()->activateWindow();
}

// Window managers draw titles bold and put buttons and margins beside them; a
// box narrower than that cuts its title off ("EINDE VAN DE OEFENING !").
constexpr int TitleBarExtra = 100;

int titleBarWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + TitleBarExtra;
}

// QMessageBox fixes its own size when shown, from its layout's minimum, and
// QInputDialog's layout sets its minimum size: a spacer as wide as the title
// holds either open.
void holdOpenForTitle(QLayout* layout, const QString& title)
{
    auto* spacer = new QSpacerItem(titleBarWidth(title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    else if (layout)
        layout->addItem(spacer);
    else
        delete spacer;
}

// Every line of a box gets the room the screen's font takes (see
// screenTextSize()), as far as the screen has room for it: a longer line is
// left to the box to wrap.
void roomForScreenFont(QWidget* box)
{
    const QScreen* screen = box->screen();
    const int widest = screen ? screen->availableGeometry().width() / 2 : QWIDGETSIZE_MAX;
    const QList<QLabel*> labels = box->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->text().isEmpty())
            continue;
        QSize room = screenTextSize(label);
        if (room.width() > widest)
            room.setWidth(0);
        label->setMinimumSize(label->minimumSize().expandedTo(label->minimumSizeHint()).expandedTo(room));
    }
}

// The name box stands in the middle of the screen, whatever window it is
// asked over and whatever size that window has at the time.
class CentredInputDialog : public QInputDialog {
public:
    explicit CentredInputDialog(QWidget* parent) : QInputDialog(parent) {}

protected:
    void showEvent(QShowEvent* event) override
    {
        QInputDialog::showEvent(event);
        if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen()) {
            QRect place(QPoint(), frameGeometry().size());
            place.moveCenter(screen->availableGeometry().center());
            move(place.topLeft());
        }
    }
};

// A box asked for over a part of a window (not a whole window) stands in the
// middle of that part, inside the screen. Placed when the box is about to be
// mapped: its size is known by then and it never shows anywhere else first.
//
// A question closed with Escape or the title bar's close has been answered
// neither way: QMessageBox would take it for "No".
class PlacedMessageBox : public QMessageBox {
public:
    explicit PlacedMessageBox(QWidget* parent) : QMessageBox(parent) {}
    bool cancellable = false;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (cancellable && event->matches(QKeySequence::Cancel)) {
            done(QMessageBox::Cancel);
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (!cancellable) {
            QMessageBox::closeEvent(event);
            return;
        }
        event->accept();
        done(QMessageBox::Cancel);
    }

    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        QWidget* over = parentWidget();
        if (!over || over->isWindow() || !over->isVisible())
            return;
        QRect place(QPoint(), frameGeometry().size());
        place.moveCenter(over->mapToGlobal(over->rect().center()));
        if (const QScreen* screen = over->screen()) {
            const QRect room = screen->availableGeometry();
            place.moveLeft(qBound(room.left(), place.left(), qMax(room.left(), room.right() - place.width())));
            place.moveTop(qBound(room.top(), place.top(), qMax(room.top(), room.bottom() - place.height())));
        }
        move(place.topLeft());
    }
};

} // namespace

BoxAnswer QtDialogs::message(QWidget* parent, const QString& text, const QString& title,
                             BoxIcon icon, BoxButtons buttons)
{
    PlacedMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case BoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case BoxIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    }
    const bool yesNo = buttons == BoxButtons::YesNo || buttons == BoxButtons::YesNoDefaultNo;
    if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(buttons == BoxButtons::YesNo ? QMessageBox::Yes : QMessageBox::No);
        box.cancellable = true;
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    holdOpenForTitle(box.layout(), title);
    roomForScreenFont(&box);
    qCDebug(lcBoxes).noquote() << "box" << title << "|" << QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const int pressed = box.exec();
    qCDebug(lcBoxes).noquote() << "closed" << title;
    giveBackFocus(parent);
    if (yesNo) {
        switch (pressed) {
        case QMessageBox::Yes: return BoxAnswer::Yes;
        case QMessageBox::No: return BoxAnswer::No;
        default: return BoxAnswer::Cancelled;
        }
    }
    return BoxAnswer::Ok;
}

QString QtDialogs::input(QWidget* parent, const QString& prompt, const QString& title)
{
    CentredInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(QString());
    box.setInputMode(QInputDialog::TextInput);
    box.minimumSizeHint();  // builds the dialog's layout, which it otherwise does only when shown
    holdOpenForTitle(box.layout(), title);
    roomForScreenFont(&box);
    qCDebug(lcBoxes).noquote() << "input" << title;
    const bool accepted = box.exec() == QDialog::Accepted;
    qCDebug(lcBoxes).noquote() << "closed" << title;
    giveBackFocus(parent);
    return accepted ? box.textValue() : QString();
}

} // namespace kwolte

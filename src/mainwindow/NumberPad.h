#pragma once

#include "PadChoice.h"

#include <QRect>
#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace kwolte {

class PadKey;

// Big keys 1 2 3 / 4 5 6 / 7 8 9 / wis 0 ✓ over the lower part of the big
// winter picture, for a child who answers with a finger. The keys type into
// the answer box as the keyboard does (its length limit holds) and ✓ presses
// "Juist ?". The pad stands there only while an exercise waits for an answer,
// and then as its choice says: always, never, or by itself: when the machine
// has a touch screen and whenever the child touches the screen; a key pressed
// on the keyboard puts it away until the next touch.
class NumberPad : public QWidget {
    Q_OBJECT
public:
    // picture: where the big picture lies, in the parent's coordinates; the
    // pad never leaves it.
    NumberPad(QLineEdit* answer, QAbstractButton* check, const QRect& picture, QWidget* parent);
    ~NumberPad() override;

    void setChoice(PadChoice choice);
    PadChoice choice() const { return m_choice; }
    // Whether an exercise waits for an answer.
    void setWaiting(bool waiting);
    // Whether the child uses touch (by itself: as long as no key was pressed since).
    bool touching() const { return m_touching; }

    // The side of a key in logical pixels: at least 12 mm on the screen and at
    // least 48 of the screen's pixels. logicalDpi: logical pixels per inch of
    // the screen's glass (zoom included); 0 or nonsense when unknown (taken as
    // a 96 dpi screen). ratio: the screen's pixels per logical pixel.
    static int keySide(double logicalDpi, double ratio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void type(const QString& digit);
    void backspace();
    void layOut();
    void showAsWanted();
    // A touch or a key press anywhere on the window.
    bool noticeInput(QEvent* event);

    QLineEdit* m_answer;
    QAbstractButton* m_check;
    QRect m_picture;
    QList<PadKey*> m_keys;
    PadChoice m_choice = PadChoice::Auto;
    bool m_waiting = false;
    bool m_touching = false;
    // Ours, and gone before the pad is: once the pad's own destructor has run,
    // an event the window still sends must not reach noticeInput().
    QObject* m_filter = nullptr;
};

} // namespace kwolte

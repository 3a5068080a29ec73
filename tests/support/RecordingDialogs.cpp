/*
 * Notes each box first, then runs the whileOpen() action, and only then takes the answer from its
 * queue. So the action finds its own box last in boxes() and can still queue the answer to it.
 */
#include "RecordingDialogs.h"

using namespace kwolte;

BoxAnswer RecordingDialogs::message(QWidget*, const QString& text, const QString& title, BoxIcon icon,
                                    BoxButtons buttons)
{
    m_boxes.append({text, title, icon, buttons, false});
    // The action stays set and runs for later boxes too.
    if (m_whileOpen)
        m_whileOpen();
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Yes;
}

QString RecordingDialogs::input(QWidget*, const QString& prompt, const QString& title)
{
    m_boxes.append({prompt, title, BoxIcon::Information, BoxButtons::Ok, true});
    if (m_whileOpen)
        m_whileOpen();
    return m_typed.isEmpty() ? QString() : m_typed.takeFirst();
}

QStringList RecordingDialogs::titles() const
{
    QStringList out;
    for (const Box& b : m_boxes)
        out << b.title;
    return out;
}

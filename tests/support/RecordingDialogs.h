#pragma once

#include "Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Answers modal boxes at once and records what they asked. Queue answers with
// answerNext(); when the queue is empty a message box answers OK (or Yes for a
// Yes/No box) and an input box answers the empty text.
class RecordingDialogs final : public kwolte::Dialogs {
public:
    struct Box {
        QString text;
        QString title;
        kwolte::BoxIcon icon;
        kwolte::BoxButtons buttons;
        bool isInput;
    };

    kwolte::BoxAnswer message(QWidget* parent, const QString& text, const QString& title,
                              kwolte::BoxIcon icon, kwolte::BoxButtons buttons) override;
    QString input(QWidget* parent, const QString& prompt, const QString& title) override;

    void answerNext(kwolte::BoxAnswer answer) { m_answers.append(answer); }
    void typeNext(const QString& text) { m_typed.append(text); }
    // Runs while a box is "open", as the nested event loop would.
    void whileOpen(std::function<void()> action) { m_whileOpen = std::move(action); }

    const QList<Box>& boxes() const { return m_boxes; }
    QStringList titles() const;
    void clear() { m_boxes.clear(); }

private:
    QList<Box> m_boxes;
    QList<kwolte::BoxAnswer> m_answers;
    QStringList m_typed;
    std::function<void()> m_whileOpen;
};

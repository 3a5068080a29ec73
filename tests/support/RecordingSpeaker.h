#pragma once

#include "Speaker.h"

#include <QList>
#include <QStringList>

#include <utility>

// A speaker that writes down what it is told to say, for window tests. With a
// shared log it also writes "say <sentence>", "say next <sentence>" and "stop
// speech" there, so a test can see the order against other recorded calls
// (such as the sound effects).
//
// Every sentence is over at once, as without a sound card, unless the test
// holds them: then the first one is "being said" until finishSaying(), and the
// others wait behind it.
class RecordingSpeaker final : public kwolte::Speaker {
public:
    explicit RecordingSpeaker(QStringList* log = nullptr) : m_log(log) {}

    void say(const QString& sentence, Over over = {}) override
    {
        said << sentence;
        record(QStringLiteral("say ") + sentence);
        cutAll();
        queue(std::move(over));
    }
    void sayNext(const QString& sentence, Over over = {}) override
    {
        said << sentence;
        saidNext << sentence;
        record(QStringLiteral("say next ") + sentence);
        queue(std::move(over));
    }
    void stop() override
    {
        ++stops;
        record(QStringLiteral("stop speech"));
        cutAll();
    }

    // The sentence being said comes to its end.
    void finishSaying()
    {
        if (m_unsaid.isEmpty())
            return;
        Over over = m_unsaid.takeFirst();
        if (over)
            over();
    }
    // Sentences given and not yet over.
    int unsaid() const { return int(m_unsaid.size()); }

    QStringList said;      // every sentence, in order
    QStringList saidNext;  // those that waited for the ones before
    int stops = 0;
    bool holding = false;

private:
    void record(const QString& line)
    {
        if (m_log)
            *m_log << line;
    }
    void queue(Over over)
    {
        m_unsaid << std::move(over);
        if (!holding)
            cutAll();
    }
    void cutAll()
    {
        const QList<Over> over = std::exchange(m_unsaid, {});
        for (const Over& o : over) {
            if (o)
                o();
        }
    }

    QList<Over> m_unsaid;
    QStringList* m_log;
};

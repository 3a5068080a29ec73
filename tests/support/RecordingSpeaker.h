#pragma once

#include "Speaker.h"

#include <QStringList>

// A speaker that writes down what it is told to say, for window tests. With a
// shared log it also writes "say <sentence>" and "stop speech" there, so a test
// can see the order against other recorded calls (such as the sound effects).
class RecordingSpeaker final : public kwolte::Speaker {
public:
    explicit RecordingSpeaker(QStringList* log = nullptr) : m_log(log) {}

    void say(const QString& sentence) override
    {
        said << sentence;
        if (m_log)
            *m_log << QStringLiteral("say ") + sentence;
    }
    void stop() override
    {
        ++stops;
        if (m_log)
            *m_log << QStringLiteral("stop speech");
    }

    QStringList said;
    int stops = 0;

private:
    QStringList* m_log;
};

#pragma once

#include "MediaPlayer.h"

#include <QStringList>

// A media player that writes down what it is told. One that reports at once is
// playing right after play() and stopped right after stop(); one that reports
// neither stays in a state of its own (3) after either.
class RecordingPlayer final : public kwolte::MediaPlayer {
public:
    enum class Reports { AtOnce, Neither };

    explicit RecordingPlayer(QStringList& log, Reports reports = Reports::AtOnce)
        : m_log(log), m_reports(reports)
    {
    }

    void setFileName(const QString& path) override { m_log << "file " + path; }
    void play() override
    {
        m_log << "play";
        state = m_reports == Reports::AtOnce ? Playing : 3;
    }
    void stop() override
    {
        m_log << "stop";
        state = m_reports == Reports::AtOnce ? Stopped : 3;
    }
    int playState() override { return state; }
    void setPlayCount(int count) override { m_log << "count " + QString::number(count); }

    int state = Stopped;

private:
    QStringList& m_log;
    Reports m_reports;
};

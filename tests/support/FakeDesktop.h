#pragma once

#include "Desktop.h"

#include <QList>
#include <QUrl>

// Records links and the end of the program instead of acting on them.
class FakeDesktop final : public kwolte::Desktop {
public:
    void openLink(const QUrl& url) override { links.append(url); }
    void endProgram() override { ++ended; }

    QList<QUrl> links;
    int ended = 0;
};

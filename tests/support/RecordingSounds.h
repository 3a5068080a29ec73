#pragma once

#include "SoundEffects.h"

#include <QList>

// Records the sounds played instead of playing them.
class RecordingSounds final : public kwolte::SoundEffects {
public:
    void playSync(const QByteArray& wav) override { played.append(wav); }
    QList<QByteArray> played;
};

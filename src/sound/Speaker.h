#pragma once

#include <QString>

namespace kwolte {

// Says sentences aloud for children who cannot read yet. Speech is a help,
// never a gate: say() returns at once, the sentence is prepared and spoken in
// the background, and nothing waits for it to end.
class Speaker {
public:
    virtual ~Speaker() = default;

    // Starts saying a Dutch sentence (plain text, see SpokenTexts). Whatever
    // was still being said or prepared is cut off. An empty sentence only
    // cuts off. Without a sound device, speech or audio module: silence.
    virtual void say(const QString& sentence) = 0;
    // Cuts off whatever is being said or prepared.
    virtual void stop() = 0;
};

} // namespace kwolte

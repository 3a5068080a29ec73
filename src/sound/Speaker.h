#pragma once

#include <QString>

#include <functional>

namespace kwolte {

// Says sentences aloud for children who cannot read yet. Speech is a help,
// never a gate: say() and sayNext() return at once, the sentence is prepared
// and spoken in the background. What is timed against the child waits for the
// sentence to be over, which the speaker tells.
class Speaker {
public:
    // Told exactly once for every sentence, on the interface thread, when it is
    // over: said to its end, cut off, or not said at all (speech off, no sound
    // device or audio module, a failure). Where nothing can be said it is told
    // before say() or sayNext() returns. A sentence still waiting when the
    // speaker itself goes is never told.
    using Over = std::function<void()>;

    virtual ~Speaker() = default;

    // Starts saying a Dutch sentence (plain text, see SpokenTexts) now:
    // whatever was still being said, prepared or waiting is cut off. An empty
    // sentence only cuts off.
    virtual void say(const QString& sentence, Over over = {}) = 0;
    // Says a sentence once whatever is being said or waiting has been said:
    // a queue, nothing is cut. An empty sentence is over at once.
    virtual void sayNext(const QString& sentence, Over over = {}) = 0;
    // Cuts off whatever is being said, prepared or waiting.
    virtual void stop() = 0;
};

} // namespace kwolte

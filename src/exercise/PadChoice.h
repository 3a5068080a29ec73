#pragma once

#include <QString>

#include <optional>

namespace kwolte {

// Whether the number pad stands on the screen during an exercise: always,
// never, or by itself (on a machine with a touch screen, and as soon as the
// child touches the screen; a key pressed on the keyboard puts it away).
enum class PadChoice { Auto, On, Off };

// "auto", "on" or "off", written so; anything else is no choice.
std::optional<PadChoice> parsePadChoice(const QString& text);
QString padChoiceName(PadChoice choice);

} // namespace kwolte

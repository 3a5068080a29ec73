#pragma once

#include "AppInfo.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kwolte {

// The help text: Data/Help.txt under the program's folder, one screen line per
// text line, written in the Windows code page with CR LF (LF alone is read too).
class HelpText {
public:
    // The window keeps this many lines; the rest of a longer file is left unread.
    static constexpr int MaxLines = 3000;
    // A line is cut here: far wider than the view already, and an endless line
    // would otherwise be measured and drawn on every tick.
    static constexpr int MaxLineLength = 1000;

    static QString path(const AppPaths& paths);

    // The lines of the file, or nothing when it cannot be opened.
    static std::optional<QStringList> read(const QString& path);
};

} // namespace kwolte

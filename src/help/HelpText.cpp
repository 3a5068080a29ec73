#include "HelpText.h"

#include <QFile>
#include <QStringDecoder>

namespace kwolte {

QString HelpText::path(const AppPaths& paths)
{
    return paths.dataFile(QStringLiteral("Data"), QStringLiteral("Help.txt"));
}

std::optional<QStringList> HelpText::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;

    // Windows-1252 as written on the machines the text comes from; a file that an
    // editor saved as UTF-8 with its byte-order mark is taken as UTF-8 instead.
    const bool utf8 = file.peek(3) == QByteArrayLiteral("\xEF\xBB\xBF");
    if (utf8)
        file.skip(3);
    QStringDecoder cp1252("windows-1252");
    const auto decode = [&](const QByteArray& raw) -> QString {
        if (utf8)
            return QString::fromUtf8(raw);
        return cp1252.isValid() ? cp1252.decode(raw) : QString::fromLatin1(raw);
    };

    QStringList lines;
    while (lines.size() < MaxLines && !file.atEnd()) {
        // Ask for a little more than a line may keep, so the end of line still comes along.
        QByteArray raw = file.readLine(qint64(MaxLineLength) * 4 + 3);
        // A longer line: its rest is skipped.
        for (bool ended = raw.endsWith('\n'); !ended && !file.atEnd();)
            ended = file.readLine(64 * 1024).endsWith('\n');
        if (raw.endsWith('\n'))
            raw.chop(1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        QString line = decode(raw);
        if (line.size() > MaxLineLength)
            line.truncate(MaxLineLength);
        lines.append(line);
    }
    return lines;
}

} // namespace kwolte

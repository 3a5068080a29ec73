// The help text: any file reads as at most MaxLines lines of at most
// MaxLineLength characters, none holding a line end.
#include "HelpText.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using kwolte::HelpText;
    // The reader takes a path: the bytes go to one file, rewritten each time.
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("Help.txt"));
    static const QByteArray native = path.toLocal8Bit();

    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, data, size) != ssize_t(size) || ::close(fd) != 0)
        std::abort();

    const std::optional<QStringList> lines = HelpText::read(path);
    if (!lines)
        std::abort();
    if (lines->size() > HelpText::MaxLines)
        std::abort();
    for (const QString& line : *lines) {
        if (line.size() > HelpText::MaxLineLength || line.contains(u'\n')) {
            std::fprintf(stderr, "line of %lld characters\n", static_cast<long long>(line.size()));
            std::abort();
        }
    }
    return 0;
}

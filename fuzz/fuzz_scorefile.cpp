// The top-ten file: whatever the bytes, reading them, writing the table and
// reading that again writes the same ten CR LF lines.
#include "ScoreFile.h"
#include "ScoreTable.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using kwolte::ScoreFile;
    using kwolte::ScoreTable;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    ScoreTable first;
    ScoreFile::parse(bytes, first);
    const QByteArray written = ScoreFile::format(first);

    ScoreTable second;
    ScoreFile::parse(written, second);
    const QByteArray again = ScoreFile::format(second);

    if (again != written) {
        std::fprintf(stderr, "written again differs:\n%s\n---\n%s\n", written.constData(), again.constData());
        std::abort();
    }
    const QList<QByteArray> lines = written.split('\n');
    bool tenLines = lines.size() == ScoreTable::Slots + 1 && lines.last().isEmpty();
    for (qsizetype i = 0; tenLines && i < ScoreTable::Slots; ++i)
        tenLines = lines[i].endsWith('\r') && lines[i].count('\r') == 1;
    if (!tenLines) {
        std::fprintf(stderr, "not ten CR LF lines:\n%s\n", written.constData());
        std::abort();
    }
    return 0;
}

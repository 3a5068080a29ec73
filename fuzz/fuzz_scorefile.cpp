// The top-ten file: whatever the bytes, reading them, writing the table (in
// the encoding they came in) and reading that again writes the same ten CR LF
// lines. The same bytes as the pending checks a run kept beside the top ten:
// what reads as such writes back as itself.
#include "PendingChecks.h"
#include "ScoreFile.h"
#include "ScoreTable.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using kwolte::PendingChecks;
    using kwolte::ScoreFile;
    using kwolte::ScoreTable;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    ScoreTable first;
    const ScoreFile::Encoding encoding = ScoreFile::parse(bytes, first);
    const QByteArray written = ScoreFile::format(first, encoding);

    ScoreTable second;
    if (ScoreFile::parse(written, second) != encoding) {
        std::fprintf(stderr, "written in another encoding:\n%s\n", written.constData());
        std::abort();
    }
    const QByteArray again = ScoreFile::format(second, encoding);

    if (again != written) {
        std::fprintf(stderr, "written again differs:\n%s\n---\n%s\n", written.constData(), again.constData());
        std::abort();
    }
    const QByteArray body = encoding == ScoreFile::Encoding::Utf8WithBom ? written.mid(3) : written;
    const QList<QByteArray> lines = body.split('\n');
    bool tenLines = lines.size() == ScoreTable::Slots + 1 && lines.last().isEmpty();
    for (qsizetype i = 0; tenLines && i < ScoreTable::Slots; ++i)
        tenLines = lines[i].endsWith('\r') && lines[i].count('\r') == 1;
    if (!tenLines) {
        std::fprintf(stderr, "not ten CR LF lines:\n%s\n", written.constData());
        std::abort();
    }

    PendingChecks pending;
    if (PendingChecks::fromBytes(bytes, pending)) {
        const QByteArray kept = pending.toBytes();
        PendingChecks back;
        if (!PendingChecks::fromBytes(kept, back) || back.toBytes() != kept) {
            std::fprintf(stderr, "pending checks read back otherwise:\n%s\n", kept.constData());
            std::abort();
        }
    }
    return 0;
}

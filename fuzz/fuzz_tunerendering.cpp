// A tune's rendering: whatever the bytes, the check ends without reading past
// them, and comments it accepts lie within them. (Built for fuzzing, the
// check skips the pages' checksums, so that the fuzzer reaches what lies
// behind them.)
#include "TuneRendering.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer ogg;
    ogg.setData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    ogg.open(QIODevice::ReadOnly);
    const auto comments = kwolte::tunerendering::comments(ogg);
    if (comments) {
        size_t total = 0;
        for (const QByteArray& comment : *comments)
            total += size_t(comment.size());
        if (total > size)
            std::abort();
    }
    return 0;
}

// What kwolte.conf costs the start-up (it is read before the name question):
// the time of StartSettings::read and the memory it takes, for the file the
// parents' window writes and for files it never writes.
//   build/bench/exercise/bench_startsettings [reads]
#include "StartSettings.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

using namespace kwolte;

namespace {

long peakKb()
{
    struct rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool make(const QString& path, const QByteArray& bytes, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && (size <= 0 || f.resize(size));
}

} // namespace

int main(int argc, char** argv)
{
    const int reads = argc > 1 ? std::atoi(argv[1]) : 200;
    QLoggingCategory::setFilterRules(QStringLiteral("kwolte.settings.warning=false"));  // one line per read
    QTemporaryDir dir;
    const QByteArray good =
        "[start]\ncells=50\nmusic=true\npad=off\nsounds=true\nsymbols=letters\ntimed=false\nvoice=false\n";
    QByteArray tenMb = good;
    while (tenMb.size() < 10 * 1000 * 1000)
        tenMb += "; " + QByteArray(77, 'x') + '\n';
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 size;  // > 0: a sparse file of that size
    };
    const Case cases[] = {
        {"the parents' window's file", good, 0},
        {"10 MB of lines", tenMb, 0},
        {"2 GB, sparse", good, qint64(2) << 30},
        {"an @Variant value",
         good + "voice=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\nQByteArray\\0\\x7f\\xff\\xff\\xf0)\n", 0},
    };
    int sink = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("kwolte.conf"));
        if (!make(path, c.bytes, c.size))
            return 2;
        const long before = peakKb();
        std::vector<double> us;
        for (int i = 0; i < reads; ++i) {
            const auto start = std::chrono::steady_clock::now();
            sink += StartSettings::read(path).music ? 1 : 0;
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(us.begin(), us.end());
        // The max is the machine's (a preempted read on a busy machine); the 99th is the file's.
        std::printf("%-28s median %6.1f us   99th %6.1f us   max %8.1f us   peak memory +%ld KB\n", c.name,
                    us[us.size() / 2], us[us.size() * 99 / 100], us.back(), peakKb() - before);
        QFile::remove(path);
    }
    return sink == 0;
}

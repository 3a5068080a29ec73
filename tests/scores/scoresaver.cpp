// Helper of tst_scorekill: saves the top ten under <program folder> over and
// over, alternating two known tables, until it is killed. Says "ready" once the
// first save is done.
#include "ScoreStore.h"
#include "ScoreTable.h"
#include "ScoreTables.h"

#include <cstdio>

using namespace kwolte;

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const ScoreStore store(AppPaths{folder, folder}, folder + QStringLiteral("/user"));
    const ScoreTable tables[] = {killTestTable(0), killTestTable(1)};
    for (unsigned long i = 0;; ++i) {
        if (!store.save(tables[i % 2]))
            return 1;
        if (i == 0) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
}

// Helper of tst_scorecopies: one copy of the program playing one long series.
//
//     scorechecker <program folder> <name> <first moment> <interval> <checks>
//
// Check k (1 to <checks>) enters score k at <first moment> + (k - 1) *
// <interval>, moments in milliseconds since the epoch, so two copies started
// with the same moments check at the same moments. At the end it saves what
// still waits, as the program does at its end, and says how many checks had
// to wait for the other copy. Status 3: something was never saved.
#include "ScoreKeeper.h"
#include "ScoreStore.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace kwolte;

int main(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const long long first = std::atoll(argv[3]);
    const long long interval = std::atoll(argv[4]);
    const int checks = std::atoi(argv[5]);

    const ScoreStore store(AppPaths{folder, folder}, folder + QStringLiteral("/user"));
    ScoreKeeper keeper(store);
    keeper.startSeries();
    int waited = 0;
    for (int k = 1; k <= checks; ++k) {
        const long long at = first + (k - 1) * interval;
        const timespec moment{time_t(at / 1000), long(at % 1000) * 1000000L};
        while (::clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &moment, nullptr) != 0) {
        }
        keeper.recordCheck(name, k, 1);
        if (keeper.waiting() > 0)
            ++waited;
    }
    const bool saved = keeper.finish();
    std::printf("%d of %d checks waited for the other copy\n", waited, checks);
    return saved ? 0 : 3;
}

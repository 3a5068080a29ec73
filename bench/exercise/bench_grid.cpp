// Time of one grid build, with the real clock-stirred random source.
//   build/bench/exercise/bench_grid [builds]
#include "GridBuilder.h"
#include "RandomSource.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kwolte;

// Times GridBuilder::build for digits and letters at 25 and 50 cells, sharing one ClockRandom
// between the four cases. Each build is timed on its own, and the sorted times of a case give its
// median, 99th percentile and maximum.
int main(int argc, char** argv)
{
    const int builds = argc > 1 ? std::atoi(argv[1]) : 20000;
    ClockRandom random;
    struct Case {
        const char* name;
        Symbols symbols;
        int cells;
    };
    const Case cases[] = {{"digits, 25 cells", Symbols::Digits, 25},
                          {"digits, 50 cells", Symbols::Digits, 50},
                          {"letters, 25 cells", Symbols::Letters, 25},
                          {"letters, 50 cells", Symbols::Letters, 50}};
    long sink = 0;
    for (const Case& c : cases) {
        std::vector<double> us;
        us.reserve(builds);
        for (int i = 0; i < builds; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const Grid g = GridBuilder::build(random, c.symbols, c.cells);
            const auto end = std::chrono::steady_clock::now();
            // Using every grid's size keeps the build from being optimised away; the exit code at
            // the end reads the sum.
            sink += g.count.size();
            us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        std::sort(us.begin(), us.end());
        // With 20000 builds the sorted indexes are 10000 for the median and 19800 for the 99th
        // percentile.
        std::printf("%-18s median %6.2f us   99th %6.2f us   max %7.2f us\n", c.name, us[us.size() / 2],
                    us[us.size() * 99 / 100], us.back());
    }
    return sink == 0;
}

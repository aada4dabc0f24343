#ifndef BENCH_SUPPORT_BENCHTIMING_H
#define BENCH_SUPPORT_BENCHTIMING_H

// The processor time of the measuring thread, for ratios against a floor measured in the same run:
// the other helpers' threads and the machine's other load do not count.

#include <algorithm>
#include <ctime>
#include <utility>

namespace Bench {

inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The shortest of the rounds of work, each after an untimed before().
template <class Work, class Before> double bestSeconds(Work work, int rounds, Before before)
{
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        before();
        const double start = threadSeconds();
        work();
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

// The best rounds of two pieces of work measured in turn, round by round, so that a change of the
// machine's load or of the file system's state (creating files costs more while many were deleted
// shortly before) reaches both alike; before() runs ahead of each piece, untimed.
template <class Work, class Floor, class Before>
std::pair<double, double> bestSecondsInTurn(Work work, Floor floor, int rounds, Before before)
{
    double bestWork = 1e30;
    double bestFloor = 1e30;
    for (int round = 0; round < rounds; ++round) {
        before();
        double start = threadSeconds();
        work();
        bestWork = std::min(bestWork, threadSeconds() - start);
        before();
        start = threadSeconds();
        floor();
        bestFloor = std::min(bestFloor, threadSeconds() - start);
    }
    return {bestWork, bestFloor};
}

}  // namespace Bench

#endif

#ifndef BENCH_SUPPORT_BENCHTIMING_H
#define BENCH_SUPPORT_BENCHTIMING_H

// The processor time of the measuring thread, for ratios against a floor measured in the same run:
// the other helpers' threads and the machine's other load do not count.

#include <algorithm>
#include <ctime>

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

}  // namespace Bench

#endif

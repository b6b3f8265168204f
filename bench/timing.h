#pragma once
// Timing helpers of the window benchmarks: a duration in milliseconds, the median of runs, and the
// processor time the process has used (on a machine shared with other work, the ratio of two
// processor times moves less than that of two wall-clock times).
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace saldora::bench {

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Milliseconds of processor time used by every thread of the process so far.
inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace saldora::bench

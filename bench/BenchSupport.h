#pragma once
// What the benchmark programs share: where the authored content is, the thread's processor
// clock and the worst of a run's samples.
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#ifndef HYDRANT_SOURCE_CONTENT
#define HYDRANT_SOURCE_CONTENT "content"
#endif

// The content folder: HYDRANT_CONTENT when set, else the source tree's.
inline std::filesystem::path Content() {
    const char* env = std::getenv("HYDRANT_CONTENT");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path(HYDRANT_SOURCE_CONTENT);
}

// This thread's processor time in seconds: on a shared machine the wall clock's worst sample
// is the scheduler's.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The largest sample, 0 for none (a statistic for ComputeStatistics too).
inline double Worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

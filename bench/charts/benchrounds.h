#pragma once

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

// Timing for the chart benches: a few rounds, each timing every contender once in turn, so that
// a slow spell of the machine falls on all of them alike; a figure is the median of its rounds.
// Times are the thread's own processor time: on a machine shared with other work the wall clock
// counts the others' turns too, and everything measured here (the raster painting included)
// runs on this one thread.
namespace BenchRounds {

constexpr int rounds = 7;

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds that `repeats` runs of `measured` take, divided by `repeats`.
inline double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

inline double perRun(int repeats, const std::function<void()> &measured)
{
    const double start = threadMilliseconds();
    for (int i = 0; i < repeats; ++i)
        measured();
    return (threadMilliseconds() - start) / repeats;
}

// The medians of the contenders' milliseconds a run, timed in interleaved rounds.
inline std::vector<double> interleaved(int repeats,
                                       const std::vector<std::function<void()>> &contenders)
{
    std::vector<std::vector<double>> times(contenders.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < contenders.size(); ++i)
            times[i].push_back(perRun(repeats, contenders[i]));
    }
    std::vector<double> medians;
    for (const std::vector<double> &each : times)
        medians.push_back(median(each));
    return medians;
}

} // namespace BenchRounds

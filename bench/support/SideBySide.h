// Measures one way of doing a piece of work next to its floor (the same work done the barest way) in
// turns within one benchmark, so whatever else the shared machine does weighs on both alike.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

inline double median(std::vector<double> samples) {
    if (samples.empty()) {
        return 0.0;
    }
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

template <class Work>
double millisecondsOf(Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Every iteration runs `measured` and `floor` once each, the order changing every time. The benchmark's
/// time is the measured side's (register it with UseManualTime); the counters give both medians in
/// milliseconds and their ratio.
template <class Measured, class Floor>
void sideBySide(benchmark::State& state, Measured measured, Floor floor) {
    std::vector<double> ours;
    std::vector<double> floors;
    bool measuredFirst = true;
    for (auto _ : state) {
        double mine = 0.0;
        double bare = 0.0;
        if (measuredFirst) {
            mine = millisecondsOf(measured);
            bare = millisecondsOf(floor);
        } else {
            bare = millisecondsOf(floor);
            mine = millisecondsOf(measured);
        }
        measuredFirst = !measuredFirst;
        ours.push_back(mine);
        floors.push_back(bare);
        state.SetIterationTime(mine / 1000.0);
    }
    const double ourMedian = median(ours);
    const double floorMedian = median(floors);
    state.counters["ms"] = ourMedian;
    state.counters["floor_ms"] = floorMedian;
    state.counters["ratio"] = floorMedian > 0.0 ? ourMedian / floorMedian : 0.0;
}

}  // namespace bench

// A figure measured beside its anchor in the same run: each iteration times both, so they see the
// same machine at the same moment, and every other iteration times the anchor first, so that
// neither always inherits what the other left (a CPU just gone idle, warm caches). The counters
// carry the median time of each (figure_ns, anchor_ns) and the median of their ratios (ratio); the
// label names the anchor.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Seconds per call of a batch of calls, for operations too short to time one by one.
template <class Operation> double PerCall(std::size_t batch, Operation operation) {
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < batch; ++i)
        operation();
    return SecondsBetween(start, Clock::now()) / static_cast<double>(batch);
}

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Runs figure and anchor alternately, each returning the seconds one call of it took; the
// benchmark's own time is the figure's (register it with UseManualTime).
template <class Figure, class Anchor>
void RunAnchored(benchmark::State& state, const std::string& anchor_name, Figure figure,
                 Anchor anchor) {
    std::vector<double> figures, anchors, ratios;
    bool figure_first = true;
    for (auto _ : state) {
        double figure_seconds = 0;
        double anchor_seconds = 0;
        if (figure_first) {
            figure_seconds = figure();
            anchor_seconds = anchor();
        } else {
            anchor_seconds = anchor();
            figure_seconds = figure();
        }
        figure_first = !figure_first;
        state.SetIterationTime(figure_seconds);
        figures.push_back(figure_seconds);
        anchors.push_back(anchor_seconds);
        ratios.push_back(anchor_seconds > 0 ? figure_seconds / anchor_seconds : 0);
    }
    state.SetLabel("anchor: " + anchor_name);
    state.counters["figure_ns"] = Median(figures) * 1e9;
    state.counters["anchor_ns"] = Median(anchors) * 1e9;
    state.counters["ratio"] = Median(ratios);
}

} // namespace bench

#pragma once

// A figure and its limit timed in turn within every iteration, so that both see the same
// state of a machine whose speed changes from one second to the next: the ratio of their
// sums holds where the ratio of two separately run benchmarks can be off by half.

#include <benchmark/benchmark.h>
#include <chrono>
#include <sstream>

class PairedTiming {
public:
    template <typename Work> void limit(Work&& work) { limit_ += timed(work); }
    template <typename Work> void figure(Work&& work) { figure_ += timed(work); }

    // Counters: each side's time per iteration in milliseconds and their ratio.
    void report(benchmark::State& state) const {
        const auto n = static_cast<double>(state.iterations());
        state.counters["limit_ms"] = limit_.count() * 1e3 / n;
        state.counters["figure_ms"] = figure_.count() * 1e3 / n;
        state.counters["ratio"] = limit_.count() > 0 ? figure_.count() / limit_.count() : 0;
    }

    // report(), and a label saying whether the ratio keeps to `target`.
    void reportAgainst(benchmark::State& state, double target) const {
        report(state);
        std::ostringstream label;
        label << "target ratio <= " << target << ": "
              << (state.counters["ratio"] <= target ? "met" : "missed");
        state.SetLabel(label.str());
    }

private:
    using Seconds = std::chrono::duration<double>;

    template <typename Work> static Seconds timed(Work& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::steady_clock::now() - start;
    }

    Seconds limit_{0};
    Seconds figure_{0};
};

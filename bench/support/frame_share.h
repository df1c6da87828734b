#pragma once
// The "frameShare" counter of the screen benchmarks: the time one round took as a share of one
// frame (kFrameSeconds), worked out from the rounds' rate so that paused time stays out of it.

#include <benchmark/benchmark.h>

#include "bench/support/frame_budget.h"

namespace benchsupport {

inline void reportFrameShare(benchmark::State& state) {
  state.counters["frameShare"] =
      benchmark::Counter(double(state.iterations()) * kFrameSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace benchsupport

#pragma once
// What the screen benchmarks hold their work against: one frame at 60 frames a second, on the
// wall clock, with the main loop run dry so that work it deferred is counted.

#include <chrono>
#include <functional>

#include "platform/base/run_loop.h"

namespace benchsupport {

inline constexpr double kFrameSeconds = 1.0 / 60;

inline double secondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void drain() { base::RunLoop::main().runUntilIdle(); }

}  // namespace benchsupport

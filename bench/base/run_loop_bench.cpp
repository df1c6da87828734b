// Main-loop dispatch and timer scheduling costs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/run_loop.h"
#include "platform/base/timer.h"

namespace {

using base::RunLoop;

// Time from a post on another (already running) thread until the task runs on the main loop.
void BM_PostLatencyFromAnotherThread(benchmark::State& state) {
  auto& loop = RunLoop::main();
  std::atomic<int> requests{0};
  std::atomic<bool> stop{false};
  std::atomic<int> ran{0};
  std::thread poster([&] {
    int served = 0;
    while (!stop) {
      if (requests.load() > served) {
        ++served;
        loop.post([&] { ++ran; });
      }
    }
  });
  for (auto _ : state) {
    const int target = ran + 1;
    ++requests;
    loop.runUntil([&] { return ran.load() >= target; }, 5);
  }
  stop = true;
  poster.join();
}
BENCHMARK(BM_PostLatencyFromAnotherThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Posts per second from `threads` posting threads, all drained by the main loop.
void BM_PostThroughput(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  constexpr int kPerThread = 20000;
  auto& loop = RunLoop::main();
  for (auto _ : state) {
    int ran = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
      posters.emplace_back([&] {
        for (int i = 0; i < kPerThread; ++i) loop.post([&] { ++ran; });
      });
    }
    loop.runUntil([&] { return ran == threads * kPerThread; }, 60);
    for (auto& poster : posters) poster.join();
  }
  state.SetItemsProcessed(state.iterations() * threads * kPerThread);
}
BENCHMARK(BM_PostThroughput)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Scheduling and invalidating timers among `n` already scheduled ones.
void BM_TimerScheduleAndInvalidate(benchmark::State& state) {
  std::vector<std::shared_ptr<base::Timer>> background;
  for (int i = 0; i < state.range(0); ++i) {
    background.push_back(base::Timer::schedule(1000.0 + i, false, [](base::Timer&) {}));
  }
  for (auto _ : state) {
    auto timer = base::Timer::schedule(10.0, false, [](base::Timer&) {});
    timer->invalidate();
  }
  for (auto& timer : background) timer->invalidate();
}
BENCHMARK(BM_TimerScheduleAndInvalidate)->Arg(0)->Arg(100);

// Firing due timers through the loop with a manual clock.
void BM_TimerFireThroughLoop(benchmark::State& state) {
  auto clock = std::make_shared<base::ManualClock>();
  base::Clock::install(clock);
  int fired = 0;
  auto timer = base::Timer::schedule(1.0, true, [&](base::Timer&) { ++fired; });
  for (auto _ : state) {
    clock->advance(1.0);
    RunLoop::main().runUntilIdle();
  }
  timer->invalidate();
  base::Clock::install(nullptr);
  state.SetItemsProcessed(fired);
}
BENCHMARK(BM_TimerFireThroughLoop);

}  // namespace

// The market filter definition: a screen's own copy (read from the cache and parsed again on every
// call) against a deep copy of the shared definition the provider keeps, the least a copy of its
// own can cost. Their ratio is what reading and parsing add to a screen's own selections.

#include <benchmark/benchmark.h>

#include "app/records/TQFilterItemModel.h"
#include "app/shell/TQConfigProvider.h"
#include "bench/support/bench_sandbox.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/net/reachability.h"

namespace {

// A provider in this file's own throw-away sandbox (other benchmarks open theirs), its refreshes
// failing at once without a network.
std::shared_ptr<TQConfigProvider> provider() {
  static const benchsupport::ScratchSandbox sandbox("qv-bench-config");
  sandbox.enter();
  net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
  auto made = TQConfigProvider::create();
  base::RunLoop::main().runUntilIdle();
  return made;
}

void BM_SeparateFilterArray(benchmark::State& state) {
  auto config = provider();
  for (auto _ : state) benchmark::DoNotOptimize(config->separateFilterArray());
}
BENCHMARK(BM_SeparateFilterArray);

void BM_DeepCopyOfSharedFilter(benchmark::State& state) {
  auto config = provider();
  const auto shared = config->filter();
  for (auto _ : state) {
    TQConfigProvider::FilterItems copy;
    copy.reserve(shared.size());
    for (const auto& item : shared) copy.push_back(base::copyModel(*item));
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_DeepCopyOfSharedFilter);

}  // namespace

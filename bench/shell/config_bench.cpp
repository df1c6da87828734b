// The market filter definition: a screen's own copy (read from the cache and parsed again on every
// call) against the shared definition the provider keeps. Their ratio is what a screen pays for
// selections nobody else sees.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/shell/TQConfigProvider.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/net/reachability.h"

namespace {

// A provider in this file's own throw-away sandbox (other benchmarks open theirs), its refreshes
// failing at once without a network.
std::shared_ptr<TQConfigProvider> provider() {
  static const std::string root = [] {
    auto path =
        std::filesystem::temp_directory_path() / ("qv-bench-config-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    return path.string();
  }();
  base::Sandbox::open(root);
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

void BM_SharedFilter(benchmark::State& state) {
  auto config = provider();
  for (auto _ : state) benchmark::DoNotOptimize(config->filter());
}
BENCHMARK(BM_SharedFilter);

}  // namespace

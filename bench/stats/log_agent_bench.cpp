// The log agent's event entry: what one call costs, the writing of the backlog it leaves behind
// included, and how many records per second reach the log files through the write queue, for
// bursts of several sizes (a burst of 20,000 should cost no more than 20 times one of 1,000).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/stats/log/KZCollectAgent.h"
#include "app/stats/log/KZLogManager.h"
#include "bench/support/bench_sandbox.h"
#include "platform/base/sandbox.h"
#include "platform/base/time_zone.h"
#include "platform/base/value.h"
#include "platform/net/reachability.h"

namespace {

// A throw-away sandbox per benchmark, with the agent set up as after a start on a cellular
// network (records go to files), but without the server exchange.
class AgentSandbox {
 public:
  AgentSandbox() {
    base::TimeZone::setSystem(base::TimeZone::named("Asia/Shanghai"));
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWWAN);
    auto agent = KZCollectAgent::shareCollect();
    agent->setAppKey("bxdhii.niy");
    agent->setChannelid("qvn");
    manager_ = KZLogManager::shareManage();
    manager_->setDelegate(agent);
  }
  ~AgentSandbox() { manager_->writeQueue().waitUntilAllOperationsAreFinished(); }
  KZLogManager& manager() { return *manager_; }

 private:
  benchsupport::ScratchSandbox sandbox_{"qv-bench-log-agent"};
  std::shared_ptr<KZLogManager> manager_;
};

const base::Json& parameters() {
  static const base::Json params{{"carid", 3318821}, {"from", "TQHomeView"}, {"index", 4}};
  return params;
}

// One event in wall time, the backlog it creates included: every 512 calls the benchmark waits,
// inside the timing, until the write queue has written them. The CPU column is the main thread's
// share alone.
void BM_EventCallOnMainThread(benchmark::State& state) {
  AgentSandbox sandbox;
  int sinceDrain = 0;
  for (auto _ : state) {
    KZCollectAgent::event("c_app_qvn_home_carlist_item", 1, "TQHomeView", parameters());
    if (++sinceDrain == 512) {
      sandbox.manager().writeQueue().waitUntilAllOperationsAreFinished();
      sinceDrain = 0;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventCallOnMainThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Records per second from the event entry into the files, the write queue's work included.
void BM_EventsWrittenToFiles(benchmark::State& state) {
  AgentSandbox sandbox;
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i)
      KZCollectAgent::event("c_app_qvn_home_carlist_item", 1, "TQHomeView", parameters());
    sandbox.manager().writeQueue().waitUntilAllOperationsAreFinished();
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
// Medians of five runs each: the sizes are compared with each other, and a single run of a burst
// varies with the files it happens to start and trim.
BENCHMARK(BM_EventsWrittenToFiles)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

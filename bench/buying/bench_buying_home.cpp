// The buying tab's purchase counts rebuilt over a purchase list of 200 entries, against reading
// the entries alone: counting and showing them must cost little beyond the read.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/buying/TQCollectionHomeView.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/TQFavoritesModel.h"
#include "bench/support/bench_sandbox.h"
#include "platform/net/reachability.h"

namespace {

constexpr int kEntries = 200;

// A signed-in dealer whose purchase list holds 200 entries in the three states; offline, so that
// the home's count of new cars asks nobody.
struct FiledSandbox {
  FiledSandbox() {
    net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
    auto user = std::make_shared<UserInfoModel>();
    user->userkey = "UK-bench";
    user->userid = 77;
    UserInfoModel::saveModel(user);
    TQCacheManager::upgradeFavouritesDatabase();
    for (int n = 0; n < kEntries; ++n) {
      TQFavoritesModel entry;
      entry.quoteID = std::to_string(5200000 + n);
      entry.name = "奥迪A4L 2019款 40 TFSI 时尚型";
      entry.collectionType = std::to_string(n % 3);
      entry.collectionDate = "2026-12-01";
      TQCacheManager::saveCarToFavourite(entry);
    }
  }
  benchsupport::BenchSandbox sandbox;
};

void BM_PurchaseListRead(benchmark::State& state) {
  FiledSandbox filed;
  for (auto _ : state) benchmark::DoNotOptimize(TQCacheManager::currentFavourites());
}
BENCHMARK(BM_PurchaseListRead);

void BM_HomeCountsRebuilt(benchmark::State& state) {
  FiledSandbox filed;
  auto home = TQCollectionHomeView::create({0, 0, 375, 618});
  for (auto _ : state) home->refreshCollectionNum();
}
BENCHMARK(BM_HomeCountsRebuilt);

}  // namespace

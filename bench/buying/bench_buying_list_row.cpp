// A purchase-list row's height as the list asks it for every row, against laying the row's card
// out for the same entry: the height function must cost a fraction of the layout it stands for.
// Entries with a long name and with a quote and tags, which measure wrapped text.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/buying/TQCollectionListCell.h"
#include "app/records/TQFavoritesModel.h"

namespace {

std::shared_ptr<TQFavoritesModel> benchEntry() {
  auto entry = std::make_shared<TQFavoritesModel>();
  entry->name = "宝马5系 2014款 525Li 领先型 豪华设计套装 四驱版";
  entry->mileage = "4.31";
  entry->registrationDate = "2012-05";
  entry->price = "25.45";
  entry->isDealer = 1;
  entry->bookPrice = "24.8";
  entry->tips = "该车已售出,车主是贩子,卖家一口价,决定去看车,周六上午去看车";
  return entry;
}

void BM_RowHeightFunction(benchmark::State& state) {
  const auto entry = benchEntry();
  for (auto _ : state)
    benchmark::DoNotOptimize(TQCollectionListCell::GetCollectionListCell(*entry, 1, 375));
}
BENCHMARK(BM_RowHeightFunction);

void BM_RowCardLaidOut(benchmark::State& state) {
  const auto entry = benchEntry();
  auto cell = TQCollectionListCell::create("cell", 375);
  for (auto _ : state) cell->setFavoriteModel(entry, 1);
}
BENCHMARK(BM_RowCardLaidOut);

}  // namespace

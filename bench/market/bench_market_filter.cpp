// The market filter's option tree where a user waits: the request parameters of the full shipped
// definition with ten choices made, and one tap on an option, each in ms and as "frameShare" of
// one 60 Hz frame (16.7 ms); and a round trip of the definition through an archive (as the lists
// keep their filter in the cache) against parsing "filter.json" into a definition.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/core/util/ConfigValues.h"
#include "app/market/TQFilterItemModelUtil.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "bench/support/frame_budget.h"
#include "platform/base/bundle.h"
#include "platform/base/files.h"
#include "platform/base/keyed_archive.h"
#include "platform/base/value.h"

namespace {

using benchsupport::kFrameSeconds;
using FilterItems = TQFilterItemModelUtil::FilterItems;

FilterItems shippedGroups() {
  return TQFilterBaseModel::modelObjectWithDictionary(ConfigValues::shippedFilterDefinition())
      ->filter;
}

std::shared_ptr<TQFilterItemModel> filterOf(const FilterItems& groups, const std::string& key) {
  for (const auto& group : groups) {
    for (const auto& filter : group->items) {
      if (filter->key == key) return filter;
    }
  }
  return nullptr;
}

// Taps the option of that title as the option panel does; nothing when the definition lacks it.
void tap(const FilterItems& groups, const std::string& key, const std::string& title) {
  auto filter = filterOf(groups, key);
  if (!filter) return;
  for (const auto& section : filter->items) {
    for (const auto& option : section->items) {
      if (option->title == title) {
        TQFilterItemModelUtil::selectOptionItem(*option, *filter, filter->itemType());
        return;
      }
    }
  }
}

// Ten choices over every kind of filter of the definition.
FilterItems groupsWithTenChoices() {
  auto groups = shippedGroups();
  tap(groups, "priceregion", "5-8万");
  tap(groups, "mileageregion", "3万公里以内");
  tap(groups, "registeageregion", "3年以内");
  tap(groups, "levelid", "紧凑型车");
  tap(groups, "levelid", "SUV");
  tap(groups, "gearboxid", "自动");
  tap(groups, "setcount", "5座");
  tap(groups, "color", "白色");
  tap(groups, "service", "原厂质保");
  tap(groups, "power", "汽油");
  return groups;
}

template <class Work>
void againstAFrame(benchmark::State& state, Work work) {
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    work();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["frameShare"] = total / double(state.iterations()) / kFrameSeconds;
}

void BM_ParametersOfTheDefinitionWithTenChoices(benchmark::State& state) {
  const auto groups = groupsWithTenChoices();
  againstAFrame(state, [&] {
    benchmark::DoNotOptimize(TQFilterItemModelUtil::dictionaryFilterResultModelFromFilter(groups));
  });
}
BENCHMARK(BM_ParametersOfTheDefinitionWithTenChoices)->Unit(benchmark::kMillisecond);

// A tap on a colour (multiple choice) in the full definition: on, then off on the next tap.
void BM_OneSelectionTap(benchmark::State& state) {
  const auto groups = groupsWithTenChoices();
  auto color = filterOf(groups, "color");
  auto option = color ? color->items.at(0)->items.back() : nullptr;
  if (!option) {
    state.SkipWithError("the definition has no colour filter");
    return;
  }
  againstAFrame(state, [&] { TQFilterItemModelUtil::selectOptionItem(*option, *color, 2); });
}
BENCHMARK(BM_OneSelectionTap)->Unit(benchmark::kMillisecond);

void BM_ArchiveRoundTripOfTheDefinition(benchmark::State& state) {
  const auto groups = groupsWithTenChoices();
  for (auto _ : state) {
    auto again = base::unarchive<FilterItems>(base::archivedData(groups));
    benchmark::DoNotOptimize(again);
  }
}
BENCHMARK(BM_ArchiveRoundTripOfTheDefinition)->Unit(benchmark::kMicrosecond);

void BM_ParseFilterJson(benchmark::State& state) {
  auto path = base::Bundle::mainBundle().pathForResource("filter", "json");
  auto bytes = path ? base::files::readFile(*path) : std::nullopt;
  if (!bytes) {
    state.SkipWithError("no filter.json in the bundle");
    return;
  }
  for (auto _ : state) {
    auto json = base::parseJson(std::span<const std::uint8_t>(*bytes));
    auto definition = TQFilterBaseModel::modelObjectWithDictionary(json ? *json : base::Json());
    benchmark::DoNotOptimize(definition);
  }
}
BENCHMARK(BM_ParseFilterJson)->Unit(benchmark::kMicrosecond);

}  // namespace

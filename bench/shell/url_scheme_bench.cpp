// App-scheme addresses: reading one back to its function and decoded parameter (what the router
// decides on, without making the screen) against building it; and copying a car dictionary onto
// a record by its own fields against mapping the same dictionary through the field table.

#include <benchmark/benchmark.h>

#include "app/core/util/KZCore.h"
#include "app/records/TQCarInfoModel.h"
#include "app/shell/TQUrlSchemeModel.h"
#include "app/shell/UrlSchemeParser.h"
#include "platform/base/value.h"

namespace {

const base::Json kParam = {{"carid", 88123},
                           {"title", "2016款 朗逸 1.6L 自动舒适版"},
                           {"url", "http://m.example.com/car/88123.html?from=push&k=1"}};

const base::Json kCar = {{"carid", 88123},
                         {"image", "http://img.example.com/1.jpg"},
                         {"carname", "朗逸 1.6L"},
                         {"price", "8.68"},
                         {"mileage", "4.2"},
                         {"registrationdate", "2017-03"},
                         {"publishdate", "2026-12-01"},
                         {"sourceid", 3},
                         {"isnewcar", 0},
                         {"invoice", 1}};

void BM_BuildSchemeUrl(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(TQUrlSchemeModel::schemeURLwithFunctionString("cardetail", kParam));
  }
}
BENCHMARK(BM_BuildSchemeUrl);

void BM_ParseSchemeUrlForRouting(benchmark::State& state) {
  const std::string url = *TQUrlSchemeModel::schemeURLwithFunctionString("cardetail", kParam);
  for (auto _ : state) {
    auto model = TQUrlSchemeModel::fromUrl(url);
    auto param =
        KZCore::jsonObjectFromJsonString(base::member(model.params, "param").get<std::string>());
    benchmark::DoNotOptimize(param);
  }
}
BENCHMARK(BM_ParseSchemeUrlForRouting);

void BM_ReflectDictionaryOntoRecord(benchmark::State& state) {
  for (auto _ : state) {
    TQCarInfoModel car;
    UrlSchemeParser::reflectDataFromOtherObject(kCar, car);
    benchmark::DoNotOptimize(car);
  }
}
BENCHMARK(BM_ReflectDictionaryOntoRecord);

void BM_MapDictionaryThroughFieldTable(benchmark::State& state) {
  for (auto _ : state) {
    TQCarInfoModel car;
    car.mapJson(kCar);
    benchmark::DoNotOptimize(car);
  }
}
BENCHMARK(BM_MapDictionaryThroughFieldTable);

}  // namespace

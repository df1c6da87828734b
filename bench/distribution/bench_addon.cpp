// The extra-information form's description, 255 characters of Chinese with some ASCII, escaped
// for its address in GB 18030 (an encoder converting, then every byte escaped) against the same
// text escaped in UTF-8 with no conversion: the ratio is what the national encoding costs.

#include <benchmark/benchmark.h>

#include <string>

#include "app/distribution/TQAdditionalView.h"
#include "platform/base/text.h"

namespace {

const std::string& description() {
  static const std::string text = [] {
    std::string built;
    const std::string piece = "一手车无事故，按时保养 A&B ";  // 15 characters
    for (int i = 0; i < 17; ++i) built += piece;
    return built;
  }();
  return text;
}

void BM_Gb18030Address(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(TQAdditionalView::addonAddress(description(), "3100527", "66001"));
}
BENCHMARK(BM_Gb18030Address)->Unit(benchmark::kMicrosecond);

void BM_Utf8Escape(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(base::percentEncode(description()));
}
BENCHMARK(BM_Utf8Escape)->Unit(benchmark::kMicrosecond);

}  // namespace


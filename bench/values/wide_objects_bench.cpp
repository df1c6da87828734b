// Objects of many members, as outside senders may make them: an object of 70,000 members read
// and each member looked up again, a bridge queue of 1 MB whose one call carries such arguments,
// a dictionary built pair by pair as from an app link's 70,000 query pairs, and an answer of
// 10 MB in one object. Each must stay well under a second on the main thread.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/value.h"

namespace {

std::string membersText(int count) {
  std::string text = "{";
  for (int i = 0; i < count; ++i)
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  text.back() = '}';
  return text;
}

void BM_ReadAndLookUpSeventyThousandMembers(benchmark::State& state) {
  const std::string text = membersText(70'000);
  for (auto _ : state) {
    auto object = base::parseJson(text);
    for (int i = 0; i < 70'000; ++i)
      benchmark::DoNotOptimize(base::member(*object, "k" + std::to_string(i)));
  }
}
BENCHMARK(BM_ReadAndLookUpSeventyThousandMembers)->Unit(benchmark::kMillisecond);

void BM_ReadMegabyteQueueOfOneCallsArguments(benchmark::State& state) {
  std::string text = R"([{"methodName":"a","callbackId":"c","methodArgs":{)";
  for (int i = 0; text.size() < 1024 * 1024 - 32; ++i)
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  text.back() = '}';
  text += "}]";
  state.counters["bytes"] = double(text.size());
  for (auto _ : state) benchmark::DoNotOptimize(base::parseJson(text));
}
BENCHMARK(BM_ReadMegabyteQueueOfOneCallsArguments)->Unit(benchmark::kMillisecond);

void BM_BuildDictionaryOfSeventyThousandPairs(benchmark::State& state) {
  for (auto _ : state) {
    base::Json pairs = base::Json::object();
    for (int i = 0; i < 70'000; ++i) pairs["k" + std::to_string(i)] = std::to_string(i);
    benchmark::DoNotOptimize(pairs);
  }
}
BENCHMARK(BM_BuildDictionaryOfSeventyThousandPairs)->Unit(benchmark::kMillisecond);

void BM_ReadTenMegabyteAnswer(benchmark::State& state) {
  const std::string text =
      R"({"returncode":0,"message":"ok","result":)" + membersText(600'000) + "}";
  state.counters["bytes"] = double(text.size());
  for (auto _ : state) benchmark::DoNotOptimize(base::parseJson(text));
}
BENCHMARK(BM_ReadTenMegabyteAnswer)->Unit(benchmark::kMillisecond);

}  // namespace

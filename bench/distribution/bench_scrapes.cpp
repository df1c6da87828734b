// The nine hidden-field scrapes of the sync's site steps over a 300 KB page (bytes above 127
// among the ASCII, as the outside sites' pages have), against one plain substring search of the
// same page: the ratio is what reading a page byte for byte and running the expressions costs
// over merely looking through it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/distribution/TQSyncViewController.h"
#include "platform/base/value_types.h"

namespace {

constexpr std::size_t kPageBytes = 300 * 1024;

std::string hidden(const std::string& name, const std::string& value) {
  return "<input id=\"" + name + "\" name=\"" + name + "\" type=\"hidden\" value=\"" + value +
         "\" />\n";
}

// Filler lines with GB18030 bytes, the nine fields near the end.
const base::Bytes& page() {
  static const base::Bytes bytes = [] {
    std::string text = "<html><body>\n";
    const std::string filler = "<div class=\"row\">\xb6\xfe\xca\xd6\xb3\xb5 <span>12.80</span></div>\n";
    while (text.size() < kPageBytes - 2048) text += filler;
    for (const char* name : sync_sites::kHomeFields) text += hidden(name, "v");
    text += "<input name=\"__RequestVerificationToken\" type=\"hidden\" value=\"t\" />\n";
    text += "<input type=\"hidden\" name=\"subID\" value=\"s\"/>\n";
    text += "<input type=\"hidden\" name=\"token\" id=\"token\" value=\"k\"/>\n</body></html>\n";
    return base::Bytes(text.begin(), text.end());
  }();
  return bytes;
}

const std::vector<std::string>& expressions() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> list;
    for (const char* name : sync_sites::kHomeFields) list.push_back(sync_sites::homeFieldPattern(name));
    for (const char* pattern :
         {sync_sites::kPageTokenPattern, sync_sites::kSubIdPattern, sync_sites::kTokenPattern})
      list.emplace_back(pattern);
    return list;
  }();
  return all;
}

void BM_NineScrapes(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& expression : expressions())
      benchmark::DoNotOptimize(sync_sites::scrape(page(), expression));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page().size()));
}
BENCHMARK(BM_NineScrapes)->Unit(benchmark::kMillisecond);

void BM_OneSubstringSearch(benchmark::State& state) {
  const std::string text(page().begin(), page().end());
  for (auto _ : state) benchmark::DoNotOptimize(text.find("name=\"token\" id=\"token\""));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page().size()));
}
BENCHMARK(BM_OneSubstringSearch)->Unit(benchmark::kMillisecond);

}  // namespace

// A car-detail answer read into the detail model as the detail screen does (values, the display
// texts from the value lists and the region database, the seller records), against parsing the
// same answer alone: the ratio is what the model adds to what any reader of the answer pays.

#include <benchmark/benchmark.h>

#include <string>

#include "app/core/util/CarDetailTexts.h"
#include "app/core/util/ConfigValues.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "platform/base/value.h"

namespace {

// Built on the first call and kept, so both benchmarks parse the same bytes. Each fetches it
// before its loop, which keeps the writing of the JSON out of the timing.
const std::string& answerText() {
  static const std::string text = base::dumpJson(
      {{"returncode", 0},
       {"message", ""},
       {"result",
        {{"carid", 5200046},
         {"carname", "宝马3系 2015款 320Li 时尚型"},
         {"seriesid", 66},
         {"productid", 22011},
         {"levelid", 4},
         {"drivemileage", 3.5},
         {"bookprice", 23.8},
         {"sourceid", 2},
         {"isincludetransferfee", 1},
         {"provinceid", 440000},
         {"cityid", 440100},
         {"purposeid", 1},
         {"colorid", 2},
         {"drivingpermit", 1},
         {"registration", 1},
         {"invoice", 2},
         {"firstregtime", "2015-06"},
         {"verifytime", "2017-06"},
         {"insurancedate", "2017-05"},
         {"veticaltaxtime", "2017"},
         {"gearbox", "自动"},
         {"displacement", "2.0"},
         {"configs", "ABS,ESP,GPS,倒车雷达,天窗"},
         {"usercomment", "一手车，保养记录齐全，无事故。"},
         {"publicdate", "2016-03-05 14:20:00"},
         {"imgurls", "http://p/1.jpg,http://p/2.jpg,http://p/3.jpg,http://p/4.jpg"},
         {"thumbimgurls", "http://p/1s.jpg,http://p/2s.jpg,http://p/3s.jpg,http://p/4s.jpg"},
         {"userid", 8801},
         {"dealername", "好车行"},
         {"isbailcar", 1},
         {"state", 1},
         {"salesperson", {{"salesid", 12}, {"salesname", "王五"}, {"salesphone", "139"}}},
         {"dealer", {{"username", "好车行"}, {"phone400", "400-800-1234"}, {"cname", "广州"}}}}}});
  return text;
}

void BM_ParseDetailAnswer(benchmark::State& state) {
  const std::string& text = answerText();
  for (auto _ : state) benchmark::DoNotOptimize(base::parseJson(text));
  // Both benchmarks report the full text per iteration, so their byte rates can be compared
  // directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseDetailAnswer);

void BM_DetailAnswerIntoModel(benchmark::State& state) {
  // Filled before the loop so that it is not timed. The assignment goes through a reference to
  // shared state, so it outlives this benchmark.
  ConfigValues::slots() = ConfigValues::shippedSlots();
  const std::string& text = answerText();
  for (auto _ : state) {
    // Parsed anew in each pass, so the time covers the parse plus the model: 30 µs here against 10
    // µs for the parse alone would leave 20 µs for the model.
    const auto answer = base::parseJson(text);
    auto detail = CarDetailTexts::initWithJson(base::member(*answer, "result"));
    // The result carries cityid 440100 with no city name beside it; the only cname sits in the
    // nested dealer record. A matching text therefore shows that the look-up worked, and a run
    // without it is reported as an error instead of passing as a timing.
    if (detail->cityidText != "广州") state.SkipWithError("the region database was not read");
    benchmark::DoNotOptimize(detail);
  }
  // Counts the whole text, although only its "result" member reaches the model.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DetailAnswerIntoModel);

}  // namespace

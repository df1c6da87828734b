// A staff list's answer of 100 members read into member records as the list screen does, against
// parsing the same answer alone: the ratio is what the records add to what any reader pays.

#include <benchmark/benchmark.h>

#include <string>

#include "app/core/network/TQResponseModel.h"
#include "app/shop/TQMemberModel.h"
#include "platform/base/value.h"

namespace {

// Built on the first call and kept, so both benchmarks read the very same bytes. Each fetches it
// before its loop, which keeps the building out of the timings.
const std::string& answerText() {
  static const std::string text = [] {
    base::Json members = base::Json::array();
    for (int i = 0; i < 100; ++i) {
      // Fields vary with i so that the records differ: isactivation is "0" for every third member
      // (34 of the 100), and contactstyle alternates between 0 and 10. Some numbers are sent as
      // strings, others as JSON numbers.
      members.push_back({{"memberid", 3000 + i},
                         {"mname", "m" + std::to_string(i)},
                         {"mmobile", std::to_string(13900000000LL + i)},
                         {"isactivation", i % 3 == 0 ? "0" : "1"},
                         {"name", "员工" + std::to_string(i)},
                         {"contact400tel", "400-800-1234"},
                         {"contactmobile", std::to_string(13700000000LL + i)},
                         {"contacttel", "010-62345678"},
                         {"contactstyle", i % 2 == 0 ? 0 : 10},
                         {"qq", std::to_string(800000 + i)},
                         {"weixin", "wx" + std::to_string(i)},
                         {"photourl", "http://p/" + std::to_string(i) + ".jpg"},
                         {"roleids", base::Json::array({5, 10})}});
    }
    return base::dumpJson({{"returncode", 0}, {"message", ""}, {"result", members}});
  }();
  return text;
}

void BM_ParseMemberList(benchmark::State& state) {
  const std::string& text = answerText();
  for (auto _ : state) benchmark::DoNotOptimize(base::parseJson(text));
  // Bytes of answer text, counted the same way in both benchmarks, so their throughputs compare
  // directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseMemberList);

void BM_MemberListIntoRecords(benchmark::State& state) {
  const std::string& text = answerText();
  for (auto _ : state) {
    // The text is parsed anew in each round, so this time includes all that BM_ParseMemberList
    // measures, and the difference is the cost of the response model and the records.
    const auto members =
        TQMemberListModel::membersOf(TQResponseModel::initWithAnswer(*base::parseJson(text)));
    // Keeps a mapping that drops members from passing as a fast one.
    if (members.size() != 100) state.SkipWithError("the members were not read");
    benchmark::DoNotOptimize(members);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MemberListIntoRecords);

}  // namespace

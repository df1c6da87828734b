// The signed-in user's record as nearly every screen reads it: loadModel of a full record with ten
// salespersons, once as the screens meet it (unchanged since the last read) and once right after a
// save (read and decoded again).
//
// Both are held against BM_ReadFileAndParseJson: the same record's JSON read from a file and
// parsed, the floor under any stored record. The ratio of the µs per call is the figure to watch.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/core/session/UserInfoModel.h"
#include "bench/support/bench_sandbox.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"

namespace {

using Json = base::Json;

// Removed when the program ends.
const std::filesystem::path& root() {
  static const benchsupport::ScratchFolder folder("qv-bench-account");
  return folder.path();
}

// Every field as the dealer-info and member-info answers send it.
Json fullRecord() {
  Json sales = Json::array();
  for (int i = 0; i < 10; ++i) {
    sales.push_back(
        {{"salesid", 3000 + i},
         {"salesname", "销售顾问" + std::to_string(i)},
         {"salesphone", "1390000000" + std::to_string(i)},
         {"salesqq", "88880" + std::to_string(i)},
         {"salestype", i % 2},
         {"salesimgurl", "https://img.example.test/sales/" + std::to_string(i) + ".jpg"},
         {"description", "周一至周日 9:00-18:00 在店"},
         {"saleslinktime", "9:00-18:00"}});
  }
  Json record = {{"apa", 1},
                 {"userid", 2002},
                 {"username", "诚信车行"},
                 {"userkey", "UK-6f1c2d3e"},
                 {"mobile", "13900000000"},
                 {"carnotpassed", 2},
                 {"carsaleing", 86},
                 {"type", 1},
                 {"salespersonlist", sales},
                 {"bdpmstatue", 1},
                 {"carinvalid", 3},
                 {"isbailcar", 1},
                 {"isfreetrial", 10},
                 {"shopexponent", "92"},
                 {"carsaled", 410},
                 {"carchecking", 4},
                 {"code", "QV-55"},
                 {"dealerid", 55},
                 {"logo", "https://img.example.test/logo.png"},
                 {"islogin", "1"},
                 {"kindid", 3},
                 {"userpapersimg", "p.jpg"},
                 {"userpaperscode", "110101199001011234"},
                 {"userpapername", "张三"},
                 {"registername", "诚信二手车有限公司"},
                 {"licensedate", "2030-01-01"},
                 {"licensenumber", "91110000MA00000000"},
                 {"linkman", "张三"},
                 {"businesshours", "9:00-18:00"},
                 {"phone", "010-88886666"},
                 {"pname", "北京"},
                 {"cname", "北京"},
                 {"address", "北京市朝阳区汽车城 8 号"},
                 {"pid", "110000"},
                 {"cid", "110100"},
                 {"market", "北京旧机动车交易市场"},
                 {"licenseimg", "l.jpg"},
                 {"institutionimg", "i.jpg"},
                 {"agreementimg", "a.jpg"},
                 {"config", "{}"},
                 {"companylogos", "c.jpg"},
                 {"rolelist", Json::array({1, 5})},
                 {"MemberName", "张三"},
                 {"contactmobile", "13900000000"},
                 {"contacttel", "010-88886666"},
                 {"contact400tel", "400-800-8000"},
                 {"ContactStyle", 2},
                 {"dPicUrl", "d.jpg"},
                 {"roleids", "1,5"},
                 {"qq", "12345"},
                 {"weixin", "chengxin"},
                 {"trystatus", 0},
                 {"tryday", 0},
                 {"publishtoolcookie", "2ruDealerInfo=abc"},
                 {"isclue", 1},
                 {"buyflag", 10},
                 {"ispaydealer", 1},
                 {"userstate", 1},
                 {"isgoldshop", 0},
                 {"responsibleperson", {{"mobile", "13800000000"}}}};
  return record;
}

std::shared_ptr<UserInfoModel> prepare() {
  static const auto user = [] {
    std::filesystem::create_directories(root() / "sandbox");
    base::Sandbox::open((root() / "sandbox").string());
    base::RunLoop::main();
    auto model = std::make_shared<UserInfoModel>();
    model->mapJson(fullRecord());
    UserInfoModel::saveModel(model);
    std::ofstream(root() / "record.json") << fullRecord().dump();
    return model;
  }();
  return user;
}

void BM_LoadModel(benchmark::State& state) {
  prepare();
  for (auto _ : state) benchmark::DoNotOptimize(UserInfoModel::loadModel());
}
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMicrosecond);

void BM_LoadModelAfterSave(benchmark::State& state) {
  auto user = prepare();
  for (auto _ : state) {
    state.PauseTiming();
    UserInfoModel::saveModel(user);
    state.ResumeTiming();
    benchmark::DoNotOptimize(UserInfoModel::loadModel());
  }
}
// Fixed iterations: pausing the timer around each save costs far more than the load it leaves
// timed, and the library would run for minutes to fill its minimum time.
BENCHMARK(BM_LoadModelAfterSave)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_ReadFileAndParseJson(benchmark::State& state) {
  prepare();
  const auto path = root() / "record.json";
  for (auto _ : state) {
    std::ifstream file(path);
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    benchmark::DoNotOptimize(Json::parse(text));
  }
}
BENCHMARK(BM_ReadFileAndParseJson)->Unit(benchmark::kMicrosecond);

}  // namespace

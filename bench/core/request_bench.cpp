// The costs on every request's path: signing a typical parameter dictionary (common parameters,
// the device identity's triple DES, the sort, MD5), reading an answer envelope, and a whole
// signed round trip over loopback for comparison.
//
// BM_SignClassBasedOption5 is held against BM_DirectMd5TripleDesBase64: the MD5, triple DES and
// Base64 of the same bytes called directly, the floor under any signing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/core/network/BaseModel.h"
#include "app/core/network/MutableDictionaryHTTP.h"
#include "app/core/network/RequestSigning.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/core/network/TQResponseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/OMG.h"
#include "bench/support/bench_sandbox.h"
#include "platform/base/bundle.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/base/value.h"
#include "platform/net/connection.h"
#include "platform/security/base64.h"
#include "platform/security/digest.h"
#include "platform/security/triple_des.h"
#include "tests/support/net/test_server.h"

namespace {

using Json = base::Json;

struct CarProbeModel : TQBaseModel {
  QV_MODEL(CarProbeModel, TQBaseModel)
  QV_FIELD(long long, carid);
  QV_FIELD(std::string, carname);
  QV_FIELD(double, price);
  QV_FIELD(std::string, firstregtime);
  QV_FIELD(double, mileage);
  QV_FIELD(std::string, image);
  QV_FIELD(int, state);
  QV_FIELD(std::string, cname);
};
QV_DEFINE_MODEL(CarProbeModel)

// A signed-in device with a stored device id, in a sandbox of its own.
void prepareDevice() {
  static bool prepared = [] {
    static const benchsupport::ScratchSandbox sandbox("qv-bench-core");
    base::RunLoop::main();
    TQCacheManager::sharedCacheManagerForApp()->setDeviceid(1234567);
    auto user = std::make_shared<UserInfoModel>();
    user->userid = 1001;
    user->userkey = "6f1c2d3e4a5b6c7d8e9f";
    UserInfoModel::saveModel(user);
    return true;
  }();
  (void)prepared;
}

// A listing query as the screens send it, before signing: nine parameters; signing adds three.
Json listingParams() {
  return {{"pageindex", 1},   {"pagesize", 20},        {"brandid", 33},
          {"seriesid", 2761}, {"pid", 110000},         {"cid", 110100},
          {"orderby", "0"},   {"keyword", "宝马 3系"}, {"state", 1}};
}

std::string typicalAnswer() {
  Json cars = Json::array();
  for (int i = 0; i < 20; ++i) {
    cars.push_back({{"carid", 900000 + i},
                    {"carname", "宝马3系 2016款 320Li 时尚型"},
                    {"price", 21.8 + i},
                    {"firstregtime", "2016-05"},
                    {"mileage", "3.2"},
                    {"image", "http://img.example.test/car/t_" + std::to_string(i) + ".jpg"},
                    {"state", 1},
                    {"cname", "北京"}});
  }
  return Json{{"returncode", 0}, {"message", ""}, {"result", {{"rowcount", 20}, {"carlist", cars}}}}
      .dump();
}

void BM_SignPerRequestCode2(benchmark::State& state) {
  prepareDevice();
  const Json params = listingParams();
  for (auto _ : state) {
    Json signedParams = params;
    benchmark::DoNotOptimize(MutableDictionaryHTTP::addSignWhitHttpMethod(signedParams, 2));
  }
}
BENCHMARK(BM_SignPerRequestCode2);

void BM_SignClassBasedOption5(benchmark::State& state) {
  prepareDevice();
  const Json params = listingParams();
  for (auto _ : state) benchmark::DoNotOptimize(TQAPIHelper::signNeedOptionParams(params));
}
BENCHMARK(BM_SignClassBasedOption5);

// The cryptography of the option-5 signing on the same bytes, without the project around it: the
// device identity's plain text through triple DES and Base64, and the MD5 of the signed text (the
// salted, sorted pairs of the signed dictionary, udid included).
void BM_DirectMd5TripleDesBase64(benchmark::State& state) {
  prepareDevice();
  Json signedParams = TQAPIHelper::signNeedOptionParams(listingParams());
  signedParams.erase(RequestSigning::kSignKey);
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& entry : signedParams.items())
    pairs.emplace_back(entry.key(), base::stringValue(entry.value()));
  std::sort(pairs.begin(), pairs.end());
  std::string signedText = RequestSigning::kSignSalt;
  for (const auto& [key, value] : pairs) signedText += key + value;
  signedText += RequestSigning::kSignSalt;
  const std::string identity = base::Bundle::mainBundle().bundleIdentifier() + "_" + OMG::halvid() +
                               "|1700000000.123456|1234567";
  const std::string key = "0123456789abcdefghijklmn", iv = "12345678";
  for (auto _ : state) {
    auto encrypted = security::tripleDesEncrypt(identity, key, iv, security::CipherMode::cbc);
    benchmark::DoNotOptimize(security::base64Encode(*encrypted));
    benchmark::DoNotOptimize(security::md5Hex(signedText));
  }
}
BENCHMARK(BM_DirectMd5TripleDesBase64);

// The parts: the identity text, reading the saved user's key, and the signature itself.
void BM_Udid(benchmark::State& state) {
  prepareDevice();
  for (auto _ : state) benchmark::DoNotOptimize(RequestSigning::udid());
}
BENCHMARK(BM_Udid);

void BM_SignedInUserKey(benchmark::State& state) {
  prepareDevice();
  for (auto _ : state) benchmark::DoNotOptimize(RequestSigning::signedInUserKey());
}
BENCHMARK(BM_SignedInUserKey);

void BM_SignatureOfTwelveParams(benchmark::State& state) {
  prepareDevice();
  Json params = TQAPIHelper::signNeedOptionParams(listingParams());
  params.erase("_sign");
  for (auto _ : state) benchmark::DoNotOptimize(RequestSigning::signature(params));
}
BENCHMARK(BM_SignatureOfTwelveParams);

void BM_BaseModelFromAnswer(benchmark::State& state) {
  const std::string answer = typicalAnswer();
  for (auto _ : state) benchmark::DoNotOptimize(BaseModel::initWithData(answer));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_BaseModelFromAnswer);

void BM_ResponseModelAndMapping(benchmark::State& state) {
  const std::string answer = typicalAnswer();
  for (auto _ : state) {
    auto decoded = base::parseJson(answer);
    TQResponseModel envelope = TQResponseModel::initWithAnswer(*decoded);
    auto cars = base::modelsFromJson<CarProbeModel>(base::member(envelope.result, "carlist"));
    benchmark::DoNotOptimize(cars);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_ResponseModelAndMapping);

void BM_BuildEnvelopeAnswer(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(typicalAnswer());
}
BENCHMARK(BM_BuildEnvelopeAnswer);

// A signed class-based request to the loopback server and its envelope, one at a time.
void BM_LoopbackSignedRoundTrip(benchmark::State& state) {
  prepareDevice();
  qvtest::TestServer server;
  server.on("POST", "/list.ashx", qvtest::Reply::json(typicalAnswer()));
  const std::string url = server.url("/list.ashx");
  for (auto _ : state) {
    bool done = false;
    TQBaseModel::requestWithUrl<CarProbeModel>(
        url, TQAPIHelper::signNeedOptionParams(listingParams()), KZHttpRequest::kMethodPost,
        [&](const TQBaseModel::Request&, const TQResponseModel&, const TQRequestResult&) {
          done = true;
        },
        [&](const TQBaseModel::Request&, const base::Error&) {
          state.SkipWithError("request failed");
          done = true;
        });
    base::RunLoop::main().runUntil([&] { return done; }, 10);
  }
}
BENCHMARK(BM_LoopbackSignedRoundTrip)->UseRealTime();

// The request object alone on the shared queue: no signing, no envelope, raw bytes.
void BM_LoopbackRequestObject(benchmark::State& state) {
  prepareDevice();
  qvtest::TestServer server;
  server.on("POST", "/list.ashx", qvtest::Reply::json(typicalAnswer()));
  const std::string url = server.url("/list.ashx");
  for (auto _ : state) {
    bool done = false;
    auto request = KZHttpRequest::requestWhitUrl(
        url, Json{{"a", 1}}, KZHttpRequest::kMethodPost,
        [&](const KZHttpRequest::Ptr&, const KZResponseObject&) { done = true; },
        [&](const KZHttpRequest::Ptr&, const base::Error&) {
          state.SkipWithError("request failed");
          done = true;
        });
    request->start();
    base::RunLoop::main().runUntil([&] { return done; }, 10);
  }
}
BENCHMARK(BM_LoopbackRequestObject)->UseRealTime();

// The same exchange on the bare network layer: the floor under the round trip above.
void BM_LoopbackPlainConnection(benchmark::State& state) {
  prepareDevice();
  qvtest::TestServer server;
  server.on("POST", "/list.ashx", qvtest::Reply::json(typicalAnswer()));
  for (auto _ : state) {
    bool done = false;
    net::Request request;
    request.url = server.url("/list.ashx");
    request.method = "POST";
    request.body = "a=1";
    net::ConnectionHandlers handlers;
    handlers.finish = [&] { done = true; };
    handlers.failure = [&](const base::Error&) { done = true; };
    auto connection = net::Connection::start(request, handlers);
    base::RunLoop::main().runUntil([&] { return done; }, 10);
  }
}
BENCHMARK(BM_LoopbackPlainConnection)->UseRealTime();

}  // namespace

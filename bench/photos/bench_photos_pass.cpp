// The publish step's upload pass, per photo: eight restored local photos (camera shots stored as
// the grid stores them) sent one after the other to a loopback server until the button reads
// "下一步", against a bare multipart POST of the same file bytes on the network layer. Counter
// "overBarePost": what the pass's tiles, requests, signing and answers cost per photo over the
// bytes' own trip.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQUploadPhotoViewController.h"
#include "app/records/TQCarInfoEditModel.h"
#include "bench/photos/camera_shot.h"
#include "bench/support/frame_budget.h"
#include "bench/support/screen_stack.h"
#include "platform/base/run_loop.h"
#include "platform/net/body.h"
#include "platform/net/connection.h"
#include "platform/ui/image.h"
#include "tests/support/net/test_server.h"

namespace {

constexpr int kPassPhotos = 8;
constexpr const char* kUploadRoute = "/wdx/v1/uploadimage.ashx";

// A signed-in dealer whose uploads go to `server`, answered with an address.
void answerUploadsOn(qvtest::TestServer& server) {
  server.setRecording(false);
  server.on("POST", kUploadRoute,
            qvtest::Reply::json(R"({"returncode":0,"message":"","result":{"img":")" +
                                server.url("/u.jpg") + R"("}})"));
  APIServers::setAddress(APIServers::kApi, server.baseUrl());
  auto user = std::make_shared<UserInfoModel>();
  user->userid = 1001;
  user->userkey = "UK-bench";
  user->type = 1;
  UserInfoModel::saveModel(user);
  TQCacheManager::sharedCacheManagerForApp()->setDeviceid(42);
}

std::vector<std::string> storedShots() {
  auto shot = ui::Image::fromData(benchphotos::cameraJpeg());
  std::vector<std::string> names;
  for (int i = 0; i < kPassPhotos; ++i) names.push_back(*LocalPhotoFiles::save(shot, true));
  return names;
}

// One bare multipart POST of a stored photo's bytes; its seconds.
double barePost(const std::string& url, const std::string& bytes) {
  net::MultipartForm form("qv-bench-boundary");
  form.addField("classid", "0");
  form.addFile("file", "photo.jpg", "image/jpeg", bytes);
  net::Request request;
  request.url = url;
  request.method = "POST";
  request.headers.set("Content-Type", form.contentType());
  request.body = form.body();
  bool done = false;
  net::ConnectionHandlers handlers;
  handlers.finish = [&] { done = true; };
  handlers.failure = [&](const base::Error&) { done = true; };
  return benchsupport::secondsOf([&] {
    auto connection = net::Connection::start(request, handlers);
    base::RunLoop::main().runUntil([&] { return done; }, 10);
  });
}

std::string bytesOf(const std::string& name) {
  auto data = TQCacheManager::loadImageWhitName(name).value_or(base::Bytes{});
  return std::string(data.begin(), data.end());
}

void BM_PublishPass_PerPhoto(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  qvtest::TestServer server;
  answerUploadsOn(server);
  const auto names = storedShots();
  std::string joined;
  for (const auto& name : names) joined += (joined.empty() ? "" : ",") + name;

  // The bare posts after one that warms the connection up, as the pass's first upload does not.
  constexpr int kBareRounds = 3;
  barePost(server.url(kUploadRoute), bytesOf(names.front()));
  double bare = 0;
  for (int round = 0; round < kBareRounds; ++round) {
    for (const auto& name : names) bare += barePost(server.url(kUploadRoute), bytesOf(name));
  }
  bare /= kPassPhotos * kBareRounds;

  double passes = 0;
  for (auto _ : state) {
    auto car = TQCarInfoEditModel::create();
    car->brandname = "大众";
    car->seriesname = "朗逸";
    car->productname = "2016款 1.6L 自动舒适版";
    car->imgurls = car->localImgurls = joined;
    auto step = TQUploadPhotoViewController::create(stack.navigator()->vMain()->bounds(), car, 2);
    stack.navigator()->openView(step, 0, 0);
    benchsupport::drain();
    const double seconds = benchsupport::secondsOf([&] {
      step->onClickBtnUpload();
      base::RunLoop::main().runUntil([&] { return step->buttonState() != 1; }, 60);
    });
    if (step->buttonState() != 3)
      state.SkipWithError(
          ("the pass ended in state " + std::to_string(step->buttonState())).c_str());
    state.SetIterationTime(seconds);
    passes += seconds;
    stack.navigator()->closeView(step, 0);
    stack.advance(1);
    benchsupport::drain();
  }
  const double perPhoto = passes / double(state.iterations()) / kPassPhotos;
  state.counters["perPhotoMs"] = perPhoto * 1000;
  state.counters["barePostMs"] = bare * 1000;
  state.counters["overBarePost"] = perPhoto / bare;
}
BENCHMARK(BM_PublishPass_PerPhoto)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
